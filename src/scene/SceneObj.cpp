/*
 * Switches a scene object on or off, testing for null before asking IsAlive.
 */
#include "scene/SceneObj.h"

namespace qel {

void SceneObj::SetActive(engine::GameObject* obj, bool active)
{
    QEL_HOTFIX_STATIC(SetActive, obj, active);
    if (obj && obj->IsAlive())
        obj->SetActive(active);
}

} // namespace qel
