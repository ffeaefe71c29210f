// A sphere collider: a sphere around a centre in the object's own space; its world radius is the
// radius times the largest of the transform's world scale factors. A component, owned by its
// scene object; main thread only.
#pragma once

#include "engine/media/Collider.h"

namespace qel::engine {

class SphereCollider final : public Collider {
    QEL_CLASS(SphereCollider, (Collider), (center, radius), (), ())

    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderShape Shape() const override;
};

} // namespace qel::engine
