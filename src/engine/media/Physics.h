// Physics queries over the active, enabled colliders of the running scenes: ray casts that
// return the nearest hit or every hit. Colliders enter and leave the set as they are enabled and
// disabled. Static facade; main thread only.
#pragma once

#include <limits>
#include <vector>

#include "engine/Describe.h"
#include "engine/media/RaycastHit.h"
#include "engine/ui/Ray.h"

namespace qel::engine {

class Physics {
    QEL_CLASS(Physics, (), (Raycast, RaycastAll), (), ())

    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray enters within maxDistance: true with hit filled in.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity);
    // Every collider the ray enters within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity);
    // The colliders queries see, in the order they were enabled.
    static std::vector<Collider*> Colliders();

private:
    friend class Collider;
    static void Add(Collider& collider);
    static void Remove(Collider& collider);
};

} // namespace qel::engine
