/*
 * Switches Target to match Check() on each refresh; the base pass runs first, and Target is
 * fetched through RequiredField each time.
 */
#include "bindings/QelBindModelClickEnabled.h"

#include "bindings/RequiredField.h"

namespace qel {

QelBindModelClickEnabled::QelBindModelClickEnabled()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindModelClickEnabled::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    const bool enabled = Check();
    RequiredField(Target, *this, "Target").set_enabled(enabled);
}

} // namespace qel
