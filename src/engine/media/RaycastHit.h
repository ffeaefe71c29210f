// Where a ray hit a collider: the point, the surface normal there, the distance along the ray
// and the collider. A plain value; the collider is a checked handle.
#pragma once

#include "engine/Describe.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/media/Collider.h"

namespace qel::engine {

struct RaycastHit {
    QEL_CLASS(RaycastHit, (), (point, normal, distance, collider), (), ())

    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Ref<Collider> collider;
};

} // namespace qel::engine
