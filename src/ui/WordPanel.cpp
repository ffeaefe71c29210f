/*
 * Supplies the word panel's constructor, which only runs its hot-patch slot.
 */
#include "ui/WordPanel.h"

namespace qel {

WordPanel::WordPanel()
{
    QEL_HOTFIX_CTOR(void());
}

} // namespace qel
