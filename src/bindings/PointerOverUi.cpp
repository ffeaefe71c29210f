/*
 * Asks whichever event system is current at the time of the call and keeps nothing between calls.
 */
#include "bindings/PointerOverUi.h"

#include "engine/ui/EventSystem.h"

namespace qel {

bool PointerOverUi()
{
    const engine::EventSystem* system = engine::EventSystem::get_current();
    return system && system->IsPointerOverGameObject();
}

} // namespace qel
