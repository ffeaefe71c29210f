// Sits on a list item and names the button whose clicks the list reports (UIItemList). A
// component; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "lua/HotfixSlot.h"

namespace qel {

class UIItemCommon : public engine::Component {
    QEL_CLASS(UIItemCommon, (engine::Component), (EventButton), (), ())
    QEL_HOTFIX_CLASS(UIItemCommon, void())

    UIItemCommon() { QEL_HOTFIX_CTOR(void()); }

    engine::Ref<engine::Button> EventButton;
};

} // namespace qel
