/*
 * Remembers in Awake where the target stands and has each pass place it relative to that, not to
 * where the last pass left it. With a remembered x of 100, an offset of 30 gives 70, and a later
 * offset of 50 gives 50, not 20.
 */
#include "bindings/QelBindSetPostionWithTargetX.h"

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"

namespace qel {
namespace {

// The x and y the binding moves: a rect transform's anchored position, else the local position.
engine::Vector2 PlaceOf(const engine::Transform& target)
{
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&target))
        return rect->anchoredPosition;
    return {target.localPosition.x, target.localPosition.y};
}

// Must choose between anchored and local position as PlaceOf does, because the x written here is
// computed from the place read there.
void SetX(engine::Transform& target, float x)
{
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&target))
        rect->anchoredPosition.x = x;
    else
        target.localPosition.x = x;
}

} // namespace

QelBindSetPostionWithTargetX::QelBindSetPostionWithTargetX()
{
    QEL_HOTFIX_CTOR(void());
}

engine::Transform& QelBindSetPostionWithTargetX::Target() const
{
    if (engine::RectTransform* rect = Rect.Get())
        return *rect;
    return get_transform();
}

void QelBindSetPostionWithTargetX::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Awake);
    // Read before the base Awake, so nothing done there can shift the remembered place.
    _OrignalPos = PlaceOf(Target());
    QelBindBoolen::Awake();
}

void QelBindSetPostionWithTargetX::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (Value().IsNone() || CheckType != EmCheckType::Equals)
        return;
    if (const auto offset = ToFloat(Value()))
        SetX(Target(), _OrignalPos.x - *offset);
    else
        LogNotShown(*this, Path, Value(), "a number");
}

} // namespace qel
