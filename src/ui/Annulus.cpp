/*
 * Draws a ring or a filled disc, in part or whole, as a fan of equal segments around the local
 * origin. Setters store a value and mark the graphic dirty; OnPopulateMesh then rebuilds the mesh
 * from the current fields, going from the origin angle in the chosen direction.
 */
#include "ui/Annulus.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/ui/Color32.h"

namespace qel {

using engine::Vector2;

namespace {

constexpr float DegreesToRadians = 0.017453292f;

} // namespace

Annulus::Annulus()
{
    QEL_HOTFIX_CTOR(void());
}

float Annulus::OriginRadian(OriginType origin)
{
    QEL_HOTFIX_STATIC(OriginRadian, origin);
    switch (origin) {
    case OriginType::Bottom:
        return 4.712389f;
    case OriginType::Right:
        return 3.1415927f;
    case OriginType::Top:
        return 1.5707964f;
    case OriginType::Left:
        return 0;
    }
    throw std::invalid_argument("Annulus: origin " + std::to_string(static_cast<int>(origin)) + " is not an origin");
}

// The cosine is negated, so angle 0 points left and a quarter turn points up: radius 10 gives
// (-10, 0), then (0, 10). Growing angles therefore run clockwise, and OriginRadian's values follow
// the same convention.
Vector2 Annulus::PointAt(float radians, float radius)
{
    QEL_HOTFIX_STATIC(PointAt, radians, radius);
    return {-std::cos(radians) * radius, std::sin(radians) * radius};
}

void Annulus::set_fillAmount(float value)
{
    QEL_HOTFIX(set_fillAmount, value);
    m_fillAmount = value;
    SetVerticesDirty();
}

void Annulus::set_image(std::shared_ptr<engine::Sprite> value)
{
    if (value == m_image)
        return;
    m_image = std::move(value);
    SetAllDirty();
}

void Annulus::set_originType(OriginType value)
{
    QEL_HOTFIX(set_originType, value);
    if (value == m_originType)
        return;
    m_originType = value;
    // The mesh starts from the cached angle, so it has to change together with the origin type.
    m_originRadian = OriginRadian(value);
    SetVerticesDirty();
}

void Annulus::set_isClockwise(bool value)
{
    QEL_HOTFIX(set_isClockwise, value);
    if (value == m_isClockwise)
        return;
    m_isClockwise = value;
    SetVerticesDirty();
}

std::shared_ptr<engine::Texture2D> Annulus::get_mainTexture() const
{
    return m_image ? m_image->get_texture() : engine::Texture2D::whiteTexture();
}

void Annulus::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Graphic, Awake);
    Graphic::Awake();
    // -1 marks an angle not worked out yet; one already set by set_originType is kept.
    if (m_originRadian == -1)
        m_originRadian = OriginRadian(m_originType);
    // In the corner order AddSegment receives: previous outer, outer, inner, previous inner.
    m_uvs = {Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}, Vector2{0, 0}};
}

void Annulus::OnPopulateMesh(engine::VertexHelper& vh)
{
    vh.Clear();
    built_ = Settings();
    if (m_fillAmount == 0)
        return;
    // Rounded down to whole segments: a fill of 0.5 with 25 segments draws 12, which is 172.8
    // degrees. With no segments the count is 0, and the return below comes before the division by
    // segments.
    const int count = static_cast<int>(m_fillAmount * static_cast<float>(segments));
    if (count <= 0)
        return;
    const float step = (360.0f / static_cast<float>(segments)) * DegreesToRadians * (m_isClockwise ? 1.0f : -1.0f);
    const bool ring = shapeType == ShapeType::Annulus;
    Vector2 previousOuter = PointAt(m_originRadian, outerRadius);
    Vector2 previousInner = PointAt(m_originRadian, innerRadius);
    for (int i = 1; i <= count; ++i) {
        // Computed from the origin each time rather than summed up, so rounding errors do not
        // build up along the arc.
        const float angle = m_originRadian + step * static_cast<float>(i);
        const Vector2 outer = PointAt(angle, outerRadius);
        const Vector2 inner = PointAt(angle, innerRadius);
        const Vector2 centre{0, 0};
        AddSegment(vh, {previousOuter, outer, ring ? inner : centre, ring ? previousInner : centre});
        previousOuter = outer;
        previousInner = inner;
    }
}

void Annulus::AddSegment(engine::VertexHelper& vh, const std::array<Vector2, 4>& corners) const
{
    const engine::Color32 c = engine::Color32::From(color);
    // Each segment adds its own vertices instead of sharing its neighbour's, because the texture
    // coordinates start again with every segment.
    const int first = vh.get_currentVertCount();
    const int used = shapeType == ShapeType::Annulus ? 4 : 3;
    for (int k = 0; k < used; ++k)
        vh.AddVert({{corners[k].x, corners[k].y, 0}, c, m_uvs[k]});
    // A disc segment is this one triangle, with the centre as its third corner. A ring segment
    // needs a second one, and the two share the diagonal from the previous outer to the inner
    // corner.
    vh.AddTriangle(first, first + 2, first + 1);
    if (used == 4)
        vh.AddTriangle(first, first + 3, first + 2);
}

} // namespace qel
