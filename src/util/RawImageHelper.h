// Shows the shared render texture in the raw image on its own scene object when it starts.
// A component owned by its scene object; main thread. Its methods carry hot-patch slots.
#pragma once

#include "engine/Component.h"
#include "lua/HotfixSlot.h"

namespace qel {

class RawImageHelper : public engine::Component {
    QEL_CLASS(RawImageHelper, (engine::Component), (Start), (), ())
    QEL_HOTFIX_CLASS(RawImageHelper, void())

    RawImageHelper();

    void Start() override;
};

} // namespace qel
