// A constant spin: from its start, the object's world heading (y Euler angle) grows by 100
// degrees per second of game time. A component; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace qel {

class Rotate : public engine::Component {
    QEL_CLASS(Rotate, (engine::Component), (angle), (), ())

    static constexpr float DegreesPerSecond = 100;

    // The world Euler angles applied each frame.
    engine::Vector3 angle{0, 0, 0};

    void Start() override;
    void Update() override;
};

} // namespace qel
