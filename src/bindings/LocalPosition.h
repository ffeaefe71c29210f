// A transform's position in its parent's space, read and set the same way for plain and rect
// transforms (whose local x and y the anchors place), as the bindings that put an element back
// where it was recorded need. Main thread only.
#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"

namespace qel {

engine::Vector3 LocalPositionOf(const engine::Transform& transform);
void SetLocalPosition(engine::Transform& transform, const engine::Vector3& local);

} // namespace qel
