// Scene-object helpers for scripts. Stateless; main thread.
#pragma once

#include "engine/GameObject.h"
#include "lua/HotfixSlot.h"

namespace qel {

class SceneObj {
    QEL_CLASS(SceneObj, (), (SetActive), (), ())
    QEL_HOTFIX_CLASS(SceneObj)

    // Sets obj active or inactive; none (or a destroyed object) is ignored.
    static void SetActive(engine::GameObject* obj, bool active);
};

} // namespace qel
