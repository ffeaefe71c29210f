/*
 * Writes the result of Check() at every pass, true or false, so an interactable set elsewhere
 * lasts until the next pass at most.
 */
#include "bindings/QelBindSelectable.h"

#include "bindings/BindingLog.h"

namespace qel {

QelBindSelectable::QelBindSelectable()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindSelectable::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    engine::Selectable* control = Selectable.Get();
    if (!control) {
        LogMissingPart(*this, "Selectable");
        return;
    }
    control->interactable = Check();
}

} // namespace qel
