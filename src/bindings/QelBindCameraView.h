// Moves a camera to a prepared viewpoint: a pass whose check holds gives CameraTransform the
// world position and rotation of TargetTransform. A component; main thread.
#pragma once

#include "binding/QelBindBoolen.h"

namespace qel {

class QelBindCameraView : public QelBindBoolen {
    QEL_CLASS(QelBindCameraView, (QelBindBoolen), (CameraTransform, TargetTransform, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindCameraView, void())

    QelBindCameraView();

    engine::Ref<engine::Transform> CameraTransform;
    engine::Ref<engine::Transform> TargetTransform;

    void UpdateView() override;
};

} // namespace qel
