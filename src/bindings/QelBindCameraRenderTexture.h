// Switches a camera between the screen and the shared render texture that UI images show: a
// pass whose check holds makes ViewCamera draw into the texture, any other pass back to the
// screen. ViewCamera left unset is the camera on this object, taken whenever it is enabled.
// A component; main thread.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/ui/Camera.h"

namespace qel {

class QelBindCameraRenderTexture : public QelBindBoolen {
    QEL_CLASS(QelBindCameraRenderTexture, (QelBindBoolen), (ViewCamera, OnEnable, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindCameraRenderTexture, void())

    QelBindCameraRenderTexture();

    engine::Ref<engine::Camera> ViewCamera;

    void OnEnable() override;
    void UpdateView() override;
};

} // namespace qel
