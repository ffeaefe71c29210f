/*
 * Builds the sphere's world-space shape from the transform's current state at each call.
 */
#include "engine/media/SphereCollider.h"

#include <algorithm>

#include "engine/Transform.h"

namespace qel::engine {

ColliderShape SphereCollider::Shape() const
{
    // Absolute values let a mirrored scale count by size: (-3, 1, 2) with radius 0.5 gives 1.5.
    const Vector3 scale = glm::abs(get_transform().get_lossyScale());
    return ColliderShape::Sphere(get_transform().TransformPoint(center), radius * std::max({scale.x, scale.y, scale.z}));
}

} // namespace qel::engine
