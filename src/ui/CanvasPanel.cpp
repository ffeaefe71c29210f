/*
 * Gives the panel's own canvas its event camera again on each enable, so a camera that changed in
 * the meantime is picked up then.
 */
#include "ui/CanvasPanel.h"

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "ui/LayerManager.h"

namespace qel {

CanvasPanel::CanvasPanel()
{
    QEL_HOTFIX_CTOR(void());
}

void CanvasPanel::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(UIPanel, OnEnable);
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas)
        return;
    if (EventCamera == EmCameraType::UICamera) {
        // Without a layer manager the camera is cleared, while EmCameraType::None reaches neither
        // branch and keeps it.
        const LayerManager* manager = LayerManager::get_Ins();
        canvas->worldCamera = manager ? manager->GetUICamera() : nullptr;
    } else if (EventCamera == EmCameraType::MainCamera) {
        canvas->worldCamera = engine::Camera::get_main();
    }
}

void CanvasPanel::Create()
{
    QEL_HOTFIX_OVERRIDE(UIPanel, Create);
}

} // namespace qel
