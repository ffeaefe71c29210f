/*
 * Finds a camera on enabling if none is set, then points it at a target on each pass.
 */
#include "bindings/QelBindCameraRenderTexture.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "util/RenderTextureUtil.h"

namespace qel {

QelBindCameraRenderTexture::QelBindCameraRenderTexture()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindCameraRenderTexture::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, OnEnable);
    QelBindBoolen::OnEnable();
    if (!ViewCamera)
        ViewCamera = GetComponent<engine::Camera>();
}

void QelBindCameraRenderTexture::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    // Thrown on any pass without a camera, whatever the check says, with the object's path to help
    // find the scene mistake.
    if (!ViewCamera)
        throw std::logic_error("QelBindCameraRenderTexture on '" + get_gameObject().GetPath() +
                               "' has no ViewCamera and no Camera beside it");
    // A null target means the screen. The shared texture is asked for only when the check holds.
    ViewCamera->targetTexture = Check() ? RenderTextureUtil::RT() : nullptr;
}

} // namespace qel
