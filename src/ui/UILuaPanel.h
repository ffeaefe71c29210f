// A panel whose behaviour lives entirely in its Lua table, reached through the binding root on
// the same object. A component; main thread only.
#pragma once

#include "ui/UIPanel.h"

namespace qel {

class UILuaPanel final : public UIPanel {
    QEL_CLASS(UILuaPanel, (UIPanel), (), (), ())
    QEL_HOTFIX_CLASS(UILuaPanel, void())

    UILuaPanel();
};

} // namespace qel
