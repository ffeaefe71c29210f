/*
 * Waits in a routine begun by Start, then destroys the whole object, not just this component.
 */
#include "scene/SelfDestroy.h"

#include "engine/GameObject.h"

namespace qel {

void SelfDestroy::Start()
{
    StartRoutine("DestroyLater", DestroyLater());
}

engine::Routine SelfDestroy::DestroyLater()
{
    co_await engine::WaitSeconds(m_time);
    engine::Object::Destroy(&get_gameObject());
}

} // namespace qel
