// The base of the colliders: a shape on a scene object that physics ray casts hit, that the
// pointer's mouse events are delivered through, and that, marked as a trigger, reports colliders
// entering it. Its world shape follows the transform. Active and enabled colliders are known to
// Physics; the first one enabled on a runtime installs the physics frame system there.
// A component, owned by its scene object; main thread only.
#pragma once

#include "engine/Component.h"
#include "engine/media/Bounds.h"
#include "engine/media/ColliderShape.h"

namespace qel::engine {

struct RaycastHit;

class Collider : public Component {
    QEL_CLASS(Collider, (Component), (isTrigger, get_bounds, ClosestPoint, Raycast), (), ())

    bool isTrigger = false;

    Bounds get_bounds() const { return Shape().GetBounds(); }
    Vector3 ClosestPoint(const Vector3& point) const { return Shape().ClosestPoint(point); }
    // This collider alone: true, with hit filled in, when the ray reaches it within maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace qel::engine
