// The world-space shape of a collider, worked out from its transform each time it is needed: an
// oriented box (centre, three unit axes, half sizes along them) or a sphere. Ray casts, overlap
// tests and bounds are exact for both. A plain value.
#pragma once

#include <array>
#include <optional>

#include "engine/Math.h"
#include "engine/media/Bounds.h"
#include "engine/ui/Ray.h"

namespace qel::engine {

struct ColliderShape {
    enum class Kind { Box, Sphere };

    // Where a ray first enters the shape.
    struct Entry {
        float distance;
        Vector3 normal;
    };

    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    std::array<Vector3, 3> axes{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    Vector3 halfSize{0, 0, 0}; // boxes
    float radius = 0;          // spheres

    // A box of local centre and size under the world matrix (its scale and rotation included).
    static ColliderShape Box(const glm::mat4& localToWorld, const Vector3& localCenter, const Vector3& size);
    static ColliderShape Sphere(const Vector3& worldCenter, float worldRadius);

    Bounds GetBounds() const;
    // None when the ray misses, starts inside, or would reach the shape beyond maxDistance.
    std::optional<Entry> Raycast(const Ray& ray, float maxDistance) const;
    // Touching counts as overlapping.
    bool Overlaps(const ColliderShape& other) const;
    // The point of the shape nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
};

} // namespace qel::engine
