/*
 * Tests Check() after the base pass and raises the event within that same pass, keeping no state
 * between passes.
 */
#include "bindings/QelBindSingleEvent.h"

#include "script/EventManager.h"

namespace qel {

QelBindSingleEvent::QelBindSingleEvent()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindSingleEvent::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (Check())
        EventManager::ExecuteEvent(EventName);
}

} // namespace qel
