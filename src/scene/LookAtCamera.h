// A billboard that stays upright: every frame, when TargetCamera is set, the object turns about
// the up axis only, so that its front (+z) faces the camera. A component; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Transform.h"
#include "lua/HotfixSlot.h"

namespace qel {

class LookAtCamera : public engine::Component {
    QEL_CLASS(LookAtCamera, (engine::Component), (TargetCamera, Update), (), ())
    QEL_HOTFIX_CLASS(LookAtCamera, void())

    LookAtCamera();

    engine::Ref<engine::Transform> TargetCamera;

    void Update() override;
};

} // namespace qel
