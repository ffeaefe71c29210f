// Enlarges a panel on screens narrower than 16:9, so that content laid out for the reference
// screen still covers it: one second after each enable its local scale becomes
// (height x 16 / 9) / width on every axis on a screen at most 16:9, else 1. A component; main
// thread; not part of the script interface.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace qel {

class DragPanelSizeAdjust : public engine::Component {
    QEL_CLASS(DragPanelSizeAdjust, (engine::Component), (), (), ())

    void OnEnable() override;

private:
    engine::Routine CheckSize();
};

} // namespace qel
