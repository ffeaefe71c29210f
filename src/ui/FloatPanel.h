// A floating panel that sizes itself to its texts: Init makes one text entry per name and keeps
// the panel's height without them, SetContentSize makes the panel as tall as its texts' preferred
// heights plus that height, SetPosition places it. Create does nothing. A component; main thread
// only.
#pragma once

#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIPanel.h"

namespace qel {

class FloatPanel final : public UIPanel {
    QEL_CLASS(FloatPanel, (UIPanel),
              (IsDefaultShow, defHeight, selfRect, number, Create, Init, SetContentSize, SetPosition), (), ())
    QEL_HOTFIX_CLASS(FloatPanel, void())

    FloatPanel();

    bool IsDefaultShow = false;
    float defHeight = 0;
    engine::Ref<engine::RectTransform> selfRect;
    int number = 0;

    void Create() override;
    // Takes the rect transform; with names and no entries yet, one empty entry per name.
    void Init(std::vector<std::string> textNameList);
    // Counts only the entries that hold a text.
    void SetContentSize();
    void SetPosition(float x, float y);

private:
    std::vector<engine::Ref<engine::Text>> _textArr;
};

} // namespace qel
