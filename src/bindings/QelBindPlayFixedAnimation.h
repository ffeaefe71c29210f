// Puts a dragged UI rectangle and a pointer back as they were: when it starts, the bar remembers
// DragRect's world position and Point's local scale, and turns Point to no rotation. A pass whose
// Check() is true sets DragRect's local scale to Point's remembered scale; one whose Check() is
// false turns Point back to no rotation and moves DragRect back to its remembered position. A
// component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/RectTransform.h"

namespace qel {

class QelBindPlayFixedAnimation : public QelBindBoolen {
    QEL_CLASS(QelBindPlayFixedAnimation, (QelBindBoolen),
              (DragRect, Point, _orignalPos, _OrignalSize, _Istart, Start, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindPlayFixedAnimation, void())

    QelBindPlayFixedAnimation();

    engine::Ref<engine::RectTransform> DragRect;
    engine::Ref<engine::Transform> Point;
    // Taken when the binding starts.
    engine::Vector3 _orignalPos{0, 0, 0};
    engine::Vector3 _OrignalSize{1, 1, 1};
    bool _Istart = false;

    void Start() override;
    void UpdateView() override;

private:
    void ResetPointRotation();
};

} // namespace qel
