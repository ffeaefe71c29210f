/*
 * Keeps the table's function fetched through the base's passes and calls it when the object is
 * disabled.
 */
#include "bindings/QelBindObjectDisableFunction.h"

namespace qel {

QelBindObjectDisableFunction::QelBindObjectDisableFunction()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindObjectDisableFunction::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Start);
    QelBindFunction::Start();
    if (Table().IsValid())
        QelBindFunction::UpdateView();
}

void QelBindObjectDisableFunction::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

void QelBindObjectDisableFunction::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, OnDisable);
    // Called before the base's own OnDisable, so the call does not depend on what the base does
    // with the function there.
    if (HasFunction())
        Function().Call();
    QelBindFunction::OnDisable();
}

} // namespace qel
