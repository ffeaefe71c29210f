// A 2x3 affine map of 2D points, the form in which a gradient turns a vertex position into its
// place along the gradient: the second row gives the blend factor (0 at Color2, 1 at Color1), the
// first the position across it. A plain value.
#pragma once

#include "engine/Describe.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace qel {

struct Matrix2x3 {
    QEL_CLASS(Matrix2x3, (), (m00, m01, m02, m10, m11, m12), (), ())

    float m00 = 1, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 1, m12 = 0;

    // The map of rect's points onto a gradient at the angle whose sine and cosine are given: the
    // rect's centre lies at 0.5 along and across it.
    static Matrix2x3 Gradient(const engine::Rect& rect, float sine, float cosine);

    engine::Vector2 operator*(const engine::Vector2& p) const { return {m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12}; }
};

} // namespace qel
