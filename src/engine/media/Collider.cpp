/*
 * Keeps Physics informed of which colliders are enabled and answers ray casts against a single one
 * from its current shape.
 */
#include "engine/media/Collider.h"

#include "engine/media/Physics.h"
#include "engine/media/PhysicsEvents.h"
#include "engine/media/RaycastHit.h"

namespace qel::engine {

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance)
{
    const auto entry = Shape().Raycast(ray, maxDistance);
    if (!entry)
        return false;
    // hit is written only past the miss check, so a miss leaves the caller's values alone.
    hit.point = ray.GetPoint(entry->distance);
    hit.normal = entry->normal;
    hit.distance = entry->distance;
    hit.collider = this;
    return true;
}

void Collider::OnEnable()
{
    Physics::Add(*this);
    PhysicsEvents::EnsureInstalled();
}

void Collider::OnDisable()
{
    Physics::Remove(*this);
}

} // namespace qel::engine
