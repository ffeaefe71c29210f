/*
 * Supplies the panel's constructor, which only runs its hot-patch slot.
 */
#include "ui/UILuaPanel.h"

namespace qel {

UILuaPanel::UILuaPanel()
{
    QEL_HOTFIX_CTOR(void());
}

} // namespace qel
