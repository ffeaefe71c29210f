// A half-line in world space: where it starts and the unit direction it goes. Cameras make them
// from screen points; physics casts them against colliders. A plain value.
#pragma once

#include <glm/geometric.hpp>

#include "engine/Math.h"

namespace qel::engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& from, const Vector3& towards) : origin(from), direction(glm::normalize(towards)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace qel::engine
