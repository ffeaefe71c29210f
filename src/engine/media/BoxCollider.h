// A box collider: a box of the given size around a centre, both in the object's own space, so
// the transform's position, rotation and scale place it in the world. A component, owned by its
// scene object; main thread only.
#pragma once

#include "engine/media/Collider.h"

namespace qel::engine {

class BoxCollider final : public Collider {
    QEL_CLASS(BoxCollider, (Collider), (center, size), (), ())

    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    ColliderShape Shape() const override;
};

} // namespace qel::engine
