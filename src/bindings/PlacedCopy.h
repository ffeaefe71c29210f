// Places a live copy of a template loaded from content under a parent with a given local
// placement and shown flag, for the bindings that create objects from content. They load the
// template in their own routine and place it there, so that a routine stopped during the load
// (its object disabled) places nothing. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "bindings/CloneUnder.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace qel {

// Throws std::runtime_error naming the asset when the load found no template, or when the parent
// went while it loaded.
engine::GameObject& PlaceCopy(const std::shared_ptr<engine::Template>& original, const std::string& asset,
                              const engine::Ref<engine::Transform>& parent, const Placement& placement, bool shown);

} // namespace qel
