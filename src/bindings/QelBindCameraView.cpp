/*
 * Copies the viewpoint once per passing check; a failed check leaves the camera where it is, and
 * later target movement waits for another pass.
 */
#include "bindings/QelBindCameraView.h"

namespace qel {

QelBindCameraView::QelBindCameraView()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindCameraView::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (!Check())
        return;
    CameraTransform->set_position(TargetTransform->get_position());
    CameraTransform->set_rotation(TargetTransform->get_rotation());
}

} // namespace qel
