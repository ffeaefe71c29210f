// A drag hint: an arrow that keeps turning to look at Target and slides towards it at Speed per
// second while its icon fades (MinusSpeed x 0.1 of alpha per second); on arrival the icon is opaque
// again and Point goes back to the arrow's starting local position, which restarts the slide when
// Point is the arrow itself. While a refresh's Check() answers true the arrow rests at its start
// with an opaque icon. A binding component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"

namespace qel {

class QelBindDragArrow : public QelBindBoolen {
    QEL_CLASS(QelBindDragArrow, (QelBindBoolen),
              (Target, Point, Icon, Speed, MinusSpeed, Awake, OnEnable, Update, UpdateView), (),
              (_isDrag, _amount, _orignalPos))
    QEL_HOTFIX_CLASS(QelBindDragArrow, void())

    QelBindDragArrow();

    engine::Ref<engine::RectTransform> Target;
    engine::Ref<engine::RectTransform> Point;
    engine::Ref<engine::Image> Icon;
    // World units per second.
    float Speed = 5;
    float MinusSpeed = 1;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void UpdateView() override;

    // A refresh's Check() held: the arrow rests at its start.
    bool IsResting() const { return _isDrag; }

private:
    void LookAtTarget();
    void ResetPoint() const;
    void SetIconAlpha(float alpha) const;

    bool _isDrag = false;
    float _amount = 1;
    engine::Vector3 _orignalPos{0, 0, 0};
};

} // namespace qel
