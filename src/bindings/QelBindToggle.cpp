/*
 * Hands all the work to a ToggleLink: Start connects it without a state callback of its own, each
 * pass shows the value at Path, and disposal releases it.
 */
#include "bindings/QelBindToggle.h"

namespace qel {

QelBindToggle::QelBindToggle()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindToggle::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Start);
    QelBinding::Start();
    _toggle.Connect(*this, EventFuncName, nullptr);
}

void QelBindToggle::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    _toggle.Show(*this, Path);
}

void QelBindToggle::DisposeHandling()
{
    QelBinding::DisposeHandling();
    _toggle.Release();
}

} // namespace qel
