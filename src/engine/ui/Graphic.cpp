/*
 * Caches a graphic's mesh and decides whether a point hits it. GetMesh compares the current colour
 * and rect with those stored by the last Rebuild, so a plain write to either is noticed without a
 * dirty call. Both public hit tests bring their point into the rect's local space and end in
 * HitsLocalPoint, which applies the padding before asking the subclass.
 */
#include "engine/ui/Graphic.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace qel::engine {

void Graphic::Awake()
{
    // Called for its check alone: an object without a RectTransform throws here rather than at the
    // first draw or hit test.
    get_rectTransform();
}

RectTransform& Graphic::get_rectTransform() const
{
    auto* rect = dynamic_cast<RectTransform*>(&get_transform());
    if (!rect)
        throw std::logic_error(fmt::format("the {} on '{}' needs a RectTransform", GetTypeName(), get_gameObject().GetPath()));
    return *rect;
}

Canvas* Graphic::get_canvas() const
{
    return get_gameObject().GetComponentInParent<Canvas>();
}

const UiMesh& Graphic::GetMesh()
{
    if (verticesDirty_ || !(builtColor_ == color) || !(builtRect_ == get_rectTransform().get_rect()) || MeshOutdated())
        Rebuild();
    return mesh_;
}

void Graphic::Rebuild()
{
    VertexHelper vh;
    OnPopulateMesh(vh);
    // Each modifier sees the vertices the earlier ones left, so component order affects the
    // result.
    for (auto& component : get_gameObject().Components())
        if (auto* modifier = dynamic_cast<IMeshModifier*>(component.get()); modifier && component->get_isActiveAndEnabled())
            modifier->ModifyMesh(vh);
    mesh_ = vh.Take();
    // Reached only when the build above did not throw, so a dirty flag that was set outlives a
    // failed build.
    builtColor_ = color;
    builtRect_ = get_rectTransform().get_rect();
    verticesDirty_ = false;
}

void Graphic::OnPopulateMesh(VertexHelper& vh)
{
    AddQuad(vh, get_rectTransform().get_rect(), {0, 0, 1, 1});
}

void Graphic::AddQuad(VertexHelper& vh, const Rect& area, const Rect& uv) const
{
    const Color32 c = Color32::From(color);
    // Corners run bottom left, top left, top right, bottom right, with uv in step.
    vh.AddUIVertexQuad({UIVertex{{area.x, area.y, 0}, c, {uv.x, uv.y}},
                        UIVertex{{area.x, area.y + area.height, 0}, c, {uv.x, uv.y + uv.height}},
                        UIVertex{{area.x + area.width, area.y + area.height, 0}, c, {uv.x + uv.width, uv.y + uv.height}},
                        UIVertex{{area.x + area.width, area.y, 0}, c, {uv.x + uv.width, uv.y}}});
}

bool Graphic::HitsScreenPoint(Vector2 screen) const
{
    const RectTransform& rect = get_rectTransform();
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen);
    return local && HitsLocalPoint(*local, rect);
}

bool Graphic::HitsWorldPoint(const Vector3& world, const RectTransform& rect) const
{
    return HitsLocalPoint(Vector2(rect.InverseTransformPoint(world)), rect);
}

bool Graphic::HitsLocalPoint(Vector2 local, const RectTransform& rect) const
{
    Rect r = rect.get_rect();
    r.x += raycastPadding.x;
    r.y += raycastPadding.y;
    // Both sides come off because x has already moved: width 100 with left 10 and right 20 leaves
    // 70, starting 10 further in.
    r.width -= raycastPadding.x + raycastPadding.z;
    r.height -= raycastPadding.y + raycastPadding.w;
    return r.Contains(local) && IsRaycastLocationValid(local);
}

Graphic::HitSettings Graphic::GetHitSettings() const
{
    return {.live = get_isActiveAndEnabled(), .target = raycastTarget, .padding = raycastPadding};
}

} // namespace qel::engine
