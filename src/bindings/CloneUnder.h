// A live copy of a template made the last child of a parent, its hooks run only once it is there
// (so that bindings in it find the parent's root). The copy is built detached, then attached
// inactive, then given its active flag back. Main thread only.
#pragma once

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace qel {

// With keepWorld the copy keeps the placement the template gives it as a world placement;
// otherwise the template's placement is taken as the local placement under parent.
engine::GameObject& CloneUnder(const engine::Template& original, engine::Transform& parent, bool keepWorld);

} // namespace qel
