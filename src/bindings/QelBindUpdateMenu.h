// A menu that keeps the current entry in a fixed slot: the value is the current entry's 1-based
// number; each pass moves entry i (0-based) of AllMenu to the local position of slot
// AllMenuPos[CenterIndex + i - index + 1], so the current entry sits in slot CenterIndex and the
// others keep their order around it, and shows the child named "Image" of the current entry only.
// An entry whose slot would lie outside AllMenuPos stays where it is, with a warning naming the
// object, the index and the slot. A component; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "binding/QelBindSingle.h"

namespace qel {

class QelBindUpdateMenu : public QelBindSingle {
    QEL_CLASS(QelBindUpdateMenu, (QelBindSingle), (AllMenu, AllMenuPos, CenterIndex, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindUpdateMenu, void())

    QelBindUpdateMenu();

    // The menu entries, in order.
    std::vector<engine::Ref<engine::Transform>> AllMenu;
    // The slots the entries are moved to.
    std::vector<engine::Ref<engine::Transform>> AllMenuPos;
    // The slot of the current entry.
    std::int32_t CenterIndex = 0;

    void UpdateView() override;
};

} // namespace qel
