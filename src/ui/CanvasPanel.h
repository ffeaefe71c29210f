// A panel with a canvas of its own: whenever it is enabled it makes its canvas's event camera the
// one EventCamera names. Create does nothing. A component; main thread only.
#pragma once

#include "ui/EmCameraType.h"
#include "ui/UIPanel.h"

namespace qel {

class CanvasPanel final : public UIPanel {
    QEL_CLASS(CanvasPanel, (UIPanel), (EventCamera, OnEnable, Create), (), ())
    QEL_HOTFIX_CLASS(CanvasPanel, void())

    CanvasPanel();

    EmCameraType EventCamera = EmCameraType::None;

    void OnEnable() override;
    void Create() override;
};

} // namespace qel
