// A popup that closes when the learner presses anywhere but on it: every frame with a press (a
// touch on a device that takes touches, or the left mouse button going down) that does not hit
// the popup, it deactivates its object, or, with ParentToggle set, turns that toggle off unless
// the press hit the toggle. A component on the popup; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Toggle.h"

namespace qel {

class ClickHide : public engine::Component {
    QEL_CLASS(ClickHide, (engine::Component), (ParentToggle), (), ())

    // May be empty.
    engine::Ref<engine::Toggle> ParentToggle;

    // Whether a UI ray at the pointer (the first touch while there is one, else the mouse) hits tf
    // or one of its descendants; false without an event system.
    static bool HitTest(const engine::Transform& tf);

    void Update() override;

private:
    static bool Pressed();
};

} // namespace qel
