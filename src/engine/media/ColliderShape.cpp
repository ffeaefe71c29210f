/*
 * Does the geometry behind colliders in world space. Box and Sphere build a shape; the queries
 * then work from its centre, axes and sizes alone, branching on kind. Boxes are handled by
 * projecting onto their axes, which must be unit length, and overlap tests involving a sphere
 * reduce to a ClosestPoint query.
 */
#include "engine/media/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace qel::engine {
namespace {

constexpr float Epsilon = 1e-6f;

bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b)
{
    // Separating axes: the six face normals and the nine edge cross products.
    std::array<Vector3, 15> candidates;
    std::size_t count = 0;
    for (const Vector3& axis : a.axes)
        candidates[count++] = axis;
    for (const Vector3& axis : b.axes)
        candidates[count++] = axis;
    for (const Vector3& u : a.axes)
        for (const Vector3& v : b.axes)
            candidates[count++] = glm::cross(u, v);
    const Vector3 between = b.center - a.center;
    for (const Vector3& axis : candidates) {
        if (glm::dot(axis, axis) < Epsilon)
            continue; // parallel edges: covered by the face normals
        float reachA = 0, reachB = 0;
        for (int i = 0; i < 3; ++i) {
            reachA += a.halfSize[i] * std::abs(glm::dot(a.axes[static_cast<std::size_t>(i)], axis));
            reachB += b.halfSize[i] * std::abs(glm::dot(b.axes[static_cast<std::size_t>(i)], axis));
        }
        // Distance and reaches all scale with the axis's length, so the cross products need no
        // normalising. Unit cubes with centres 1 apart on x give 1 against 0.5 + 0.5: touching,
        // not separated.
        if (std::abs(glm::dot(between, axis)) > reachA + reachB + Epsilon)
            return false;
    }
    return true;
}

} // namespace

ColliderShape ColliderShape::Box(const glm::mat4& localToWorld, const Vector3& localCenter, const Vector3& size)
{
    ColliderShape shape;
    shape.kind = Kind::Box;
    shape.center = Vector3(localToWorld * glm::vec4(localCenter, 1));
    for (int i = 0; i < 3; ++i) {
        const Vector3 column(localToWorld[i]);
        const float length = glm::length(column);
        // An axis scaled to nothing keeps its default direction, avoiding a division by zero.
        // Otherwise size 2 under scale 3 gives a half size of 2 * 0.5 * 3 = 3.
        if (length > Epsilon)
            shape.axes[static_cast<std::size_t>(i)] = column / length;
        shape.halfSize[i] = std::abs(size[i]) * 0.5f * length;
    }
    return shape;
}

ColliderShape ColliderShape::Sphere(const Vector3& worldCenter, float worldRadius)
{
    ColliderShape shape;
    shape.kind = Kind::Sphere;
    shape.center = worldCenter;
    shape.radius = std::abs(worldRadius);
    return shape;
}

Bounds ColliderShape::GetBounds() const
{
    if (kind == Kind::Sphere)
        return {center, Vector3(radius)};
    Vector3 extents(0);
    // Each axis adds its absolute reach: half sizes of 1 turned 45 degrees about z reach 0.707 +
    // 0.707 = 1.414 along x.
    for (int i = 0; i < 3; ++i)
        extents += glm::abs(axes[static_cast<std::size_t>(i)]) * halfSize[i];
    return {center, extents};
}

Vector3 ColliderShape::ClosestPoint(const Vector3& point) const
{
    const Vector3 offset = point - center;
    if (kind == Kind::Sphere) {
        const float distance = glm::length(offset);
        return distance <= radius ? point : center + offset * (radius / distance);
    }
    Vector3 closest = center;
    for (int i = 0; i < 3; ++i) {
        const Vector3& axis = axes[static_cast<std::size_t>(i)];
        closest += axis * std::clamp(glm::dot(offset, axis), -halfSize[i], halfSize[i]);
    }
    return closest;
}

bool ColliderShape::Overlaps(const ColliderShape& other) const
{
    if (kind == Kind::Box && other.kind == Kind::Box)
        return BoxesOverlap(*this, other);
    const ColliderShape& sphere = kind == Kind::Sphere ? *this : other;
    const ColliderShape& rest = kind == Kind::Sphere ? other : *this;
    const Vector3 nearest = rest.ClosestPoint(sphere.center);
    return glm::length(nearest - sphere.center) <= sphere.radius + Epsilon;
}

std::optional<ColliderShape::Entry> ColliderShape::Raycast(const Ray& ray, float maxDistance) const
{
    const Vector3 offset = ray.origin - center;
    if (kind == Kind::Sphere) {
        const float b = glm::dot(offset, ray.direction);
        const float c = glm::dot(offset, offset) - radius * radius;
        const float discriminant = b * b - c;
        // Rejects, in order, an origin inside or on the sphere, a line that misses it, and a ray
        // heading away.
        if (c <= 0 || discriminant < 0 || b > 0)
            return std::nullopt;
        // The smaller root is the entry, given a unit direction: aimed at the centre from 5 away
        // with radius 1, b = -5 and c = 24 give 5 - 1 = 4.
        const float distance = -b - std::sqrt(discriminant);
        if (distance > maxDistance)
            return std::nullopt;
        return Entry{distance, glm::normalize(ray.GetPoint(distance) - center)};
    }
    float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
    Vector3 normal(0);
    for (int i = 0; i < 3; ++i) {
        const Vector3& axis = axes[static_cast<std::size_t>(i)];
        const float start = glm::dot(offset, axis), speed = glm::dot(ray.direction, axis);
        // Parallel to this pair of faces, the ray is between them for its whole length or misses,
        // and dividing by speed would blow up.
        if (std::abs(speed) < Epsilon) {
            if (std::abs(start) > halfSize[i])
                return std::nullopt;
            continue;
        }
        float near = (-halfSize[i] - start) / speed, far = (halfSize[i] - start) / speed;
        const Vector3 face = speed > 0 ? -axis : axis;
        if (near > far)
            std::swap(near, far);
        // The ray is inside only once it is between all three pairs of faces, so the latest entry
        // counts and its face gives the normal.
        if (near > enter)
            enter = near, normal = face;
        leave = std::min(leave, far);
    }
    // A first exit before the last entry is a miss; a negative entry means the origin is inside or
    // the box is behind.
    if (enter > leave || enter < 0 || enter > maxDistance)
        return std::nullopt;
    return Entry{enter, normal};
}

} // namespace qel::engine
