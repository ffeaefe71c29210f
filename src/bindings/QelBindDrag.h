// Drag a UI piece freely: on begin drag it calls the bound function with Parmer, lifts DragRect
// under DragParent (when set) as its last child and, with IsHideRay, lets pointer hits pass through
// its image; each drag moves DragRect by the pointer's movement in canvas units divided by rate;
// end drag puts the component's own element back under its recorded parent at its recorded
// sibling index and makes the image take hits again. rate is set one second after each enabling:
// on screens at most 16:9 it is (height x 16 / 9) / width, else 1. A binding component; main
// thread only.
#pragma once

#include "binding/QelBindFunction.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/ui/EventHandlers.h"

namespace qel {

class QelBindDrag : public QelBindFunction,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
    QEL_CLASS(QelBindDrag, (QelBindFunction),
              (Parmer, DragRect, DragParent, IsHideRay, rate, Start, OnEnable, UpdateView, SizeAdjust),
              (), (_orignalPos, _siblingIndex))
    QEL_HOTFIX_CLASS(QelBindDrag, void())

    QelBindDrag();

    // Passed to the function on begin drag.
    int Parmer = 0;
    engine::Ref<engine::RectTransform> DragRect;
    // Where DragRect goes while it is dragged; none keeps it where it is.
    engine::Ref<engine::Transform> DragParent;
    bool IsHideRay = false;
    float rate = 1;

    void Start() override;
    void OnEnable() override;
    void UpdateView() override;
    // Sets rate from the screen's shape.
    void SizeAdjust();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    engine::Routine AdjustAfterASecond();
    void SetHitsPass(bool pass) const;

    engine::Ref<engine::Transform> _orignalPos;
    int _siblingIndex = 0;
};

} // namespace qel
