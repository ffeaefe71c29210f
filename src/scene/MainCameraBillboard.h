// The scripts' library's field-less LookAtCamera, registered for scenes under the name
// "library.LookAtCamera" and seen by scripts as native.MainCameraBillboard: every frame the object
// turns to look at the main camera (its +z toward the camera, tilting as needed). Nothing when
// there is no main camera. A component; main thread.
#pragma once

#include "engine/Component.h"
#include "lua/HotfixSlot.h"

namespace qel {

class MainCameraBillboard : public engine::Component {
    QEL_CLASS(MainCameraBillboard, (engine::Component), (Update), (), ())
    QEL_HOTFIX_CLASS(MainCameraBillboard, void())

    MainCameraBillboard();

    static constexpr const char* RegisteredName = "library.LookAtCamera";

    void Update() override;
};

} // namespace qel
