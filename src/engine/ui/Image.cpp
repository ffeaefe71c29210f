/*
 * Turns the image's settings into a quad, a cropped quad or a triangle fan, and limits pointer
 * hits by the sprite's alpha. OnPopulateMesh records the settings it draws from, and MeshOutdated
 * compares them later, so plain writes to the fields lead to a rebuild. Hit settings add the
 * threshold and the sprite's identity to the base ones, which lets the ray caster notice a change
 * in either.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/GameObject.h"

namespace qel::engine {
namespace {

constexpr float Pi = 3.14159265358979f;

// Where a ray from the centre at the given angle leaves the rectangle.
Vector2 BoundaryPoint(const Rect& r, float angle)
{
    const Vector2 d{std::cos(angle), std::sin(angle)};
    const float halfW = r.width / 2, halfH = r.height / 2;
    // Distance along the ray to the left or right side, and below to the top or bottom; the nearer
    // one is the exit. A ray almost parallel to a pair of sides gets infinity, so the other pair
    // decides.
    const float tx = std::abs(d.x) > 1e-6f ? halfW / std::abs(d.x) : INFINITY;
    const float ty = std::abs(d.y) > 1e-6f ? halfH / std::abs(d.y) : INFINITY;
    return r.get_center() + d * std::min(tx, ty);
}

} // namespace

std::shared_ptr<Texture2D> Image::get_mainTexture() const
{
    return sprite ? sprite->get_texture() : Texture2D::whiteTexture();
}

float Image::get_preferredWidth() const
{
    return sprite ? sprite->get_rect().width : 0;
}

float Image::get_preferredHeight() const
{
    return sprite ? sprite->get_rect().height : 0;
}

void Image::SetNativeSize()
{
    if (!sprite)
        return;
    RectTransform& rect = get_rectTransform();
    // With the anchors together, sizeDelta is the whole size and no longer an addition to a
    // stretched area.
    rect.anchorMax = rect.anchorMin;
    rect.sizeDelta = {sprite->get_rect().width, sprite->get_rect().height};
    SetVerticesDirty();
}

bool Image::IsRaycastLocationValid(Vector2 local) const
{
    if (alphaHitTestMinimumThreshold <= 0 || !sprite)
        return true;
    const Rect r = get_rectTransform().get_rect();
    // Prevents a division by zero below; an empty rect takes no hits under the alpha test.
    if (r.width <= 0 || r.height <= 0)
        return false;
    const Vector2 uv{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
    // Negative raycast padding can let in points outside the rect; clamping gives them the alpha
    // at the nearest edge.
    return sprite->AlphaAt(glm::clamp(uv, Vector2(0), Vector2(1))) >= alphaHitTestMinimumThreshold;
}

Graphic::HitSettings Image::GetHitSettings() const
{
    HitSettings settings = Graphic::GetHitSettings();
    settings.alphaThreshold = alphaHitTestMinimumThreshold;
    settings.alphaSource = sprite.get();
    return settings;
}

void Image::OnPopulateMesh(VertexHelper& vh)
{
    // Stored before the early returns, so an image that draws nothing also counts as built for
    // these settings.
    built_ = Settings();
    const Rect area = get_rectTransform().get_rect();
    if (type != Type::Filled) {
        AddQuad(vh, area, {0, 0, 1, 1});
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Leaves the image's own mesh empty.
    if (amount <= 0)
        return;
    switch (fillMethod) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical:
        AddLinearFill(vh, area, amount);
        return;
    case FillMethod::Radial360:
        AddRadialFill(vh, area, amount);
        return;
    case FillMethod::Radial90:
    case FillMethod::Radial180:
        break;
    }
    throw std::logic_error(fmt::format("the Image on '{}': the fill method {} is not drawn; use Horizontal, Vertical or Radial360",
                                       get_gameObject().GetPath(), fillMethod == FillMethod::Radial90 ? "Radial90" : "Radial180"));
}

void Image::AddLinearFill(VertexHelper& vh, const Rect& area, float amount) const
{
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const bool fromEnd = fillOrigin == 1;
    Vector2 min = area.get_min(), size = area.get_size();
    Vector2 uvMin{0, 0}, uvSize{1, 1};
    if (fromEnd) {
        // Position and texture are cropped alike, so the sprite is cut rather than squeezed: a
        // width of 200 filled to 0.25 from the right starts at 150, is 50 wide and begins at u
        // 0.75.
        min[axis] += size[axis] * (1 - amount);
        uvMin[axis] = 1 - amount;
    }
    size[axis] *= amount;
    uvSize[axis] = amount;
    AddQuad(vh, {min.x, min.y, size.x, size.y}, {uvMin.x, uvMin.y, uvSize.x, uvSize.y});
}

void Image::AddRadialFill(VertexHelper& vh, const Rect& area, float amount) const
{
    // Indexed by fillOrigin: bottom, right, top, left, as angles counter-clockwise from the
    // positive x axis.
    static constexpr float originAngles[] = {-Pi / 2, 0, Pi / 2, Pi};
    const float start = originAngles[std::clamp(fillOrigin, 0, 3)];
    // A clockwise fill has a negative sweep, so start + sweep is the end angle either way.
    const float sweep = 2 * Pi * amount * (fillClockwise ? -1.0f : 1.0f);
    // The boundary points in sweep order: start, every corner inside the sweep, end.
    std::vector<float> angles{start};
    const float halfW = area.width / 2, halfH = area.height / 2;
    std::vector<float> corners;
    for (Vector2 c : {Vector2{halfW, halfH}, Vector2{-halfW, halfH}, Vector2{-halfW, -halfH}, Vector2{halfW, -halfH}}) {
        float relative = std::atan2(c.y, c.x) - start;
        // The second fmod is needed because the first keeps the sign of a negative difference:
        // -pi/4 becomes 7pi/4.
        relative = std::fmod(std::fmod(relative, 2 * Pi) + 2 * Pi, 2 * Pi); // 0..2pi counter-clockwise
        // Measures the same corner the other way round: 7pi/4 counter-clockwise is -pi/4
        // clockwise.
        if (fillClockwise)
            relative -= 2 * Pi;
        if (std::abs(relative) < std::abs(sweep))
            corners.push_back(start + relative);
    }
    // The fan joins neighbouring points, so corners must follow the sweep, nearest to the start
    // first. Half a clockwise fill from the bottom passes bottom left, then top left, and ends at
    // the top: four points, three triangles.
    std::sort(corners.begin(), corners.end(), [&](float a, float b) { return std::abs(a - start) < std::abs(b - start); });
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(start + sweep);

    const Color32 c = Color32::From(color);
    auto vertexAt = [&](Vector2 p) {
        return UIVertex{{p, 0}, c, {(p.x - area.x) / area.width, (p.y - area.y) / area.height}};
    };
    // Indices count from here because vh may already hold vertices.
    const int centre = vh.get_currentVertCount();
    vh.AddVert(vertexAt(area.get_center()));
    for (float angle : angles)
        vh.AddVert(vertexAt(BoundaryPoint(area, angle)));
    // Boundary point i sits at centre + i, counted from 1, so the last triangle ends on the last
    // vertex added.
    for (int i = 1; i < static_cast<int>(angles.size()); ++i)
        vh.AddTriangle(centre, centre + i, centre + i + 1);
}

} // namespace qel::engine
