// Sets a model spinning: from a pass whose check holds until one whose check fails,
// RotateTarget turns RotateSpeed degrees every frame (whatever the frame's duration) about its
// own up axis (Left) or down axis (Right). A component; main thread.
#pragma once

#include "binding/QelBindBoolen.h"
#include "bindings/RotateDirection.h"

namespace qel {

class QelBindModelRotate : public QelBindBoolen {
    QEL_CLASS(QelBindModelRotate, (QelBindBoolen),
              (SelfRotateDirection, RotateSpeed, RotateTarget, _rotateDirection, _isRotate, UpdateView, Update), (), ())
    QEL_HOTFIX_CLASS(QelBindModelRotate, void())

    QelBindModelRotate();

    RotateDirection SelfRotateDirection = RotateDirection::Left;
    // Degrees per frame.
    float RotateSpeed = 0;
    engine::Ref<engine::Transform> RotateTarget;
    // The axis last turned about.
    engine::Vector3 _rotateDirection{0, 0, 0};
    bool _isRotate = false;

    void UpdateView() override;
    void Update() override;
};

} // namespace qel
