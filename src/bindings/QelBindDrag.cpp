/*
 * Spreads one drag over three pointer callbacks, which rely on the hierarchy place recorded in
 * Start and on the rate set by a delayed routine. OnBeginDrag calls the Lua function before it
 * moves anything, OnDrag adds up offsets, and OnEndDrag reverses the reparenting and the hit
 * switch.
 */
#include "bindings/QelBindDrag.h"

#include "bindings/RequiredField.h"
#include "ui/CanvasScalerAdjust.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

namespace qel {

QelBindDrag::QelBindDrag()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindDrag::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Start);
    QelBindFunction::Start();
    // The qualified call runs the base refresh directly, without this class's override and its
    // hotfix hook.
    QelBindFunction::UpdateView();
    // Recorded once, so every drop returns to this place even if the element has been moved
    // elsewhere since.
    _orignalPos = engine::Ref<engine::Transform>(get_transform().get_parent());
    _siblingIndex = get_transform().GetSiblingIndex();
}

void QelBindDrag::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, OnEnable);
    StartRoutine(AdjustAfterASecond());
}

engine::Routine QelBindDrag::AdjustAfterASecond()
{
    co_await engine::WaitSeconds(1);
    SizeAdjust();
}

void QelBindDrag::SizeAdjust()
{
    QEL_HOTFIX(SizeAdjust);
    const float width = static_cast<float>(engine::Screen::get_width());
    const float height = static_cast<float>(engine::Screen::get_height());
    // A 1024 x 768 screen gives 768 x 16 / 9 / 1024, about 1.33; 1920 x 1080 gives 1, which meets
    // the fixed value used for wider screens.
    rate = width / height <= 16.0f / 9.0f ? height * 16 / 9 / width : 1;
}

void QelBindDrag::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

void QelBindDrag::OnBeginDrag(engine::PointerEventData&)
{
    // The Lua function may destroy this component, so the Ref is tested before any member is used
    // again.
    engine::Ref<QelBindDrag> self(this);
    if (HasFunction())
        Function().Call(Parmer);
    if (!self)
        return;
    engine::RectTransform& dragged = RequiredField(DragRect, *this, "DragRect");
    if (engine::Transform* parent = DragParent.Get())
        dragged.SetParent(parent);
    dragged.SetAsLastSibling();
    if (IsHideRay)
        SetHitsPass(true);
}

void QelBindDrag::OnDrag(engine::PointerEventData& eventData)
{
    // A pointer movement of 30 at scale factor 1.5 is 20 canvas units; with a rate of 1.33 the
    // piece moves about 15.
    RequiredField(DragRect, *this, "DragRect").anchoredPosition += eventData.delta / CanvasScalerAdjust::get_ScaleFactor() / rate;
}

void QelBindDrag::OnEndDrag(engine::PointerEventData&)
{
    if (DragParent) {
        // The parent comes first, because a sibling index counts among the children of the current
        // parent.
        get_transform().SetParent(_orignalPos.Get());
        get_transform().SetSiblingIndex(_siblingIndex);
    }
    if (IsHideRay)
        SetHitsPass(false);
}

void QelBindDrag::SetHitsPass(bool pass) const
{
    engine::RectTransform& dragged = RequiredField(DragRect, *this, "DragRect");
    auto* image = dragged.GetComponent<engine::Image>();
    if (!image)
        throw std::logic_error(fmt::format("{}: IsHideRay is set but DragRect '{}' has no image",
                                           get_gameObject().GetPath(), dragged.get_gameObject().GetPath()));
    image->raycastTarget = !pass;
}

} // namespace qel
