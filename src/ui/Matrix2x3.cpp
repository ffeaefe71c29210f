/*
 * Scales a point by the rect's size, moves the centre to the origin, rotates it, then moves it to
 * 0.5; width and height must be non-zero.
 */
#include "ui/Matrix2x3.h"

namespace qel {

Matrix2x3 Matrix2x3::Gradient(const engine::Rect& rect, float sine, float cosine)
{
    const float w = rect.width;
    const float h = rect.height;
    Matrix2x3 m;
    m.m00 = cosine / w;
    m.m01 = -sine / h;
    m.m02 = 0.5f - cosine * (rect.x / w + 0.5f) + sine * (rect.y / h + 0.5f);
    m.m10 = sine / w;
    m.m11 = cosine / h;
    m.m12 = 0.5f - sine * (rect.x / w + 0.5f) - cosine * (rect.y / h + 0.5f);
    return m;
}

} // namespace qel
