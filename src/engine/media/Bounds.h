// An axis-aligned box in world space, given by its centre and half size: what a collider covers.
// A plain value.
#pragma once

#include "engine/Describe.h"
#include "engine/Math.h"

namespace qel::engine {

struct Bounds {
    QEL_CLASS(Bounds, (), (center, extents, get_size, get_min, get_max, Contains, Intersects), (), ())

    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Vector3 get_size() const { return extents * 2.0f; }
    Vector3 get_min() const { return center - extents; }
    Vector3 get_max() const { return center + extents; }
    bool Contains(const Vector3& point) const
    {
        const Vector3 lo = get_min(), hi = get_max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z && point.z <= hi.z;
    }
    bool Intersects(const Bounds& other) const
    {
        const Vector3 a = get_min(), b = get_max(), c = other.get_min(), d = other.get_max();
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y && a.z <= d.z && c.z <= b.z;
    }
};

} // namespace qel::engine
