/*
 * Funnels the pointer handlers into On, which calls the bound function only for the chosen kind of
 * event and only when there is a function.
 */
#include "bindings/QelBindIPointerInterface.h"

namespace qel {

QelBindIPointerInterface::QelBindIPointerInterface()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindIPointerInterface::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Start);
    QelBindFunction::Start();
    // The qualified call refreshes once without going through a derived class's override.
    QelBindFunction::UpdateView();
}

void QelBindIPointerInterface::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

void QelBindIPointerInterface::On(EmPointerEventType kind) const
{
    if (kind != PointerEventType || !HasFunction())
        return;
    if (kind == EmPointerEventType::PointerUp)
        Function().Call();
    else
        Function().Call(Luaref);
}

} // namespace qel
