// Horizontal swipe steps: from where a drag began, each drag event that has travelled at least
// _unit pixels (default 50) to the right calls the bound function with 1, to the left with -1,
// and starts the count again from the pointer's place; so a long swipe in one event is one step.
// A binding component; main thread only.
#pragma once

#include "binding/QelBindFunction.h"
#include "engine/ui/EventHandlers.h"

namespace qel {

class QelBindSlideMoveFunction : public QelBindFunction, public engine::IBeginDragHandler, public engine::IDragHandler {
    QEL_CLASS(QelBindSlideMoveFunction, (QelBindFunction), (Start, UpdateView), (),
              (_startPos, _endPos, _unit, _Parmer))
    QEL_HOTFIX_CLASS(QelBindSlideMoveFunction, void())

    QelBindSlideMoveFunction();

    void Start() override;
    void UpdateView() override;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    float _startPos = 0;
    float _endPos = 0;
    float _unit = 50;
    int _Parmer = 0;
};

} // namespace qel
