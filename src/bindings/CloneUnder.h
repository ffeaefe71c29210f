// A live copy of a template made the last child of a parent, its hooks run only once it is there
// and placed (so that bindings in it find the parent's root). The copy is built detached, attached
// inactive, placed, then given its active flag. Main thread only.
#pragma once

#include <optional>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace qel {

struct Placement {
    engine::Vector3 localPosition{0, 0, 0};
    engine::Vector3 localScale{1, 1, 1};
    // Degrees.
    engine::Vector3 localEuler{0, 0, 0};
};

// With a local placement the copy takes it under parent; without one it keeps the placement the
// template gives it as its placement in the world.
engine::GameObject& CloneUnder(const engine::Template& original, engine::Transform& parent,
                               const std::optional<Placement>& local, bool active);

} // namespace qel
