// A panel shown under a parent its caller gives (LayerManager.ShowWordPanel), on the word layer.
// A component; main thread only.
#pragma once

#include "ui/UIPanel.h"

namespace qel {

class WordPanel final : public UIPanel {
    QEL_CLASS(WordPanel, (UIPanel), (IsDefaultShow), (), ())
    QEL_HOTFIX_CLASS(WordPanel, void())

    WordPanel();

    bool IsDefaultShow = false;
};

} // namespace qel
