/*
 * Turns pointer movement into single steps for a Lua function, measuring from _startPos, which
 * moves on with each step. With _unit 50 and a start at 100, an event at 130 does nothing, one at
 * 155 sends 1, and the next step right needs 205.
 */
#include "bindings/QelBindSlideMoveFunction.h"

namespace qel {

QelBindSlideMoveFunction::QelBindSlideMoveFunction()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindSlideMoveFunction::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Start);
    QelBindFunction::Start();
    // The qualified name runs the base pass directly, without entering the override below.
    QelBindFunction::UpdateView();
}

void QelBindSlideMoveFunction::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

void QelBindSlideMoveFunction::OnBeginDrag(engine::PointerEventData& eventData)
{
    _startPos = eventData.position.x;
}

void QelBindSlideMoveFunction::OnDrag(engine::PointerEventData& eventData)
{
    _endPos = eventData.position.x;
    const float travelled = _endPos - _startPos;
    if (travelled >= _unit)
        _Parmer = 1;
    else if (travelled <= -_unit)
        _Parmer = -1;
    else
        return;
    _startPos = eventData.position.x;
    if (HasFunction())
        Function().Call(_Parmer);
}

} // namespace qel
