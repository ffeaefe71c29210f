#include "bindings/QelBindActive.h"

namespace qel {

QelBindActive::QelBindActive()
{
    QEL_HOTFIX_CTOR(void());
}

// Runs the base pass, then applies Check() in both directions without remembering the previous
// state.
void QelBindActive::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    get_gameObject().SetActive(Check());
}

} // namespace qel
