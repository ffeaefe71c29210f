/*
 * Recolours a graphic's vertices in place. One matrix, built from the graphic's rect and the
 * angle, turns each vertex position into a position along the gradient, which picks the tint for
 * that vertex.
 */
#include "ui/UIGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Color32.h"
#include "ui/Matrix2x3.h"

namespace qel {
namespace {

constexpr float DegreesToRadians = 0.017453292f;

engine::Color Blend(const engine::Color& from, const engine::Color& to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

engine::Color Multiplied(const engine::Color& a, const engine::Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

UIGradient::UIGradient()
{
    QEL_HOTFIX_CTOR(void());
}

void UIGradient::ModifyMesh(engine::VertexHelper& vh)
{
    engine::Graphic* graphic = get_graphic();
    if (!get_isActiveAndEnabled() || !graphic)
        return;
    const float radians = Angle * DegreesToRadians;
    const Matrix2x3 toGradient = Matrix2x3::Gradient(graphic->get_rectTransform().get_rect(), std::sin(radians), std::cos(radians));
    engine::UIVertex vertex;
    for (int i = 0; i < vh.get_currentVertCount(); ++i) {
        vh.PopulateUIVertex(vertex, i);
        // Only y of the mapped point is used. The clamp holds vertices outside the 0 to 1 band at
        // an end colour; inside it, channels of 0.2 in Color2 and 0.6 in Color1 give 0.3 at t =
        // 0.25.
        const float t = std::clamp((toGradient * engine::Vector2{vertex.position.x, vertex.position.y}).y, 0.0f, 1.0f);
        vertex.color = engine::Color32::From(Multiplied(vertex.color.ToColor(), Blend(Color2, Color1, t)));
        vh.SetUIVertex(vertex, i);
    }
}

} // namespace qel
