/*
 * A pass only stores whether to follow, and Update does the moving from that flag, so the element
 * keeps following between passes.
 */
#include "bindings/QelBindUIFollowMouse.h"

#include "binding/BindConvert.h"
#include "engine/ui/Input.h"

namespace qel {

QelBindUIFollowMouse::QelBindUIFollowMouse()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindUIFollowMouse::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Awake);
    QelBindSingle::Awake();
    // The cast gives null on an object with a plain transform, and Update then does nothing.
    _rectTrans = dynamic_cast<engine::RectTransform*>(&get_transform());
}

void QelBindUIFollowMouse::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    // An absent value, like one that isn't a boolean below, keeps the last state instead of
    // stopping the movement.
    if (Values.empty() || Values[0].IsNone())
        return;
    if (const std::optional<bool> follow = ToBool(Values[0]))
        _isFollow = *follow;
}

void QelBindUIFollowMouse::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Update);
    if (!_isFollow || !_rectTrans)
        return;
    const engine::Vector3 pointer = engine::Input::get_mousePosition();
    _rectTrans->anchoredPosition = {pointer.x, pointer.y};
}

} // namespace qel
