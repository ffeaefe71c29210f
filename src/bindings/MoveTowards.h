// One step of a move toward a point: at most maxStep units, never past the point.
#pragma once

#include <glm/geometric.hpp>

#include "engine/Math.h"

namespace qel {

inline engine::Vector3 MoveTowards(const engine::Vector3& from, const engine::Vector3& to, float maxStep)
{
    const engine::Vector3 gap = to - from;
    const float distance = glm::length(gap);
    if (distance <= maxStep || distance == 0.0f)
        return to;
    return from + gap / distance * maxStep;
}

} // namespace qel
