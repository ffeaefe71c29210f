// Grid layout settings that a scene gives a container for the scripts that lay it out: spacing,
// whether Num counts rows or columns, a depth and the reversal flags. The player itself reads
// none of them. A component; main thread.
#pragma once

#include "engine/Component.h"
#include "lua/HotfixSlot.h"

namespace qel {

class GridChild : public engine::Component {
    QEL_CLASS(GridChild, (engine::Component), (SpaceX, SpaceY, IsRowCount, Num, Z, IsReverseLayout, IsReverseArrangement),
              (), ())
    QEL_HOTFIX_CLASS(GridChild, void())

    GridChild() { QEL_HOTFIX_CTOR(void()); }

    float SpaceX = 0;
    float SpaceY = 0;
    bool IsRowCount = false;
    int Num = 0;
    float Z = 0;
    bool IsReverseLayout = false;
    bool IsReverseArrangement = false;
};

} // namespace qel
