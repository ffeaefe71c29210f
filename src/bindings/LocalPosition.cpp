/*
 * Reading and writing both go through the world position and the parent's transform; without a
 * parent the two spaces are the same.
 */
#include "bindings/LocalPosition.h"

namespace qel {

engine::Vector3 LocalPositionOf(const engine::Transform& transform)
{
    const engine::Transform* parent = transform.get_parent();
    return parent ? parent->InverseTransformPoint(transform.get_position()) : transform.get_position();
}

void SetLocalPosition(engine::Transform& transform, const engine::Vector3& local)
{
    const engine::Transform* parent = transform.get_parent();
    // Under an unrotated, unscaled parent at (10, 0, 0), a local (2, 0, 0) becomes the world
    // position (12, 0, 0).
    transform.set_position(parent ? parent->TransformPoint(local) : local);
}

} // namespace qel
