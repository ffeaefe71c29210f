// Loads a template through the asset facade (a path in the main package) and places a live copy
// of it under a parent with a given local placement and shown flag. Shared by the bindings that
// create objects from content. Main thread only.
#pragma once

#include <string>

#include "bindings/CloneUnder.h"
#include "engine/GameObject.h"
#include "engine/Task.h"
#include "engine/Transform.h"

namespace qel {

// Completes with the copy; fails with std::runtime_error naming the asset when the package has no
// template there or the parent went while it loaded, and with the facade's failure when the load
// fails.
[[nodiscard]] engine::Task<engine::Ref<engine::GameObject>> LoadPlacedCopy(std::string asset, engine::Ref<engine::Transform> parent,
                                                                           Placement placement, bool shown);

} // namespace qel
