// Makes the toggles that name it as their group exclusive: at most one is on. Main thread.
#pragma once

#include "engine/Component.h"

namespace qel::engine {

class ToggleGroup : public Component {
    QEL_CLASS(ToggleGroup, (Component), (allowSwitchOff), (), ())

    // Whether the toggle that is on may be turned off, leaving none on.
    bool allowSwitchOff = false;
};

} // namespace qel::engine
