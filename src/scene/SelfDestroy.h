// Timed removal: m_time seconds of game time after it starts, its scene object is destroyed.
// A component; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace qel {

class SelfDestroy : public engine::Component {
    QEL_CLASS(SelfDestroy, (engine::Component), (m_time), (), ())

    float m_time = 1;

    void Start() override;

private:
    engine::Routine DestroyLater();
};

} // namespace qel
