/*
 * Holds a function fetched from the root's table on each view update. Destruction and disposal
 * share one release path, since OnDestroy goes through DisposeHandling.
 */
#include "binding/QelBindFunction.h"

#include "binding/TableFunction.h"

namespace qel {

void QelBindFunction::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, OnDestroy);
    DisposeHandling();
}

void QelBindFunction::DisposeHandling()
{
    QelBinding::DisposeHandling();
    m_LuaFunction.Release();
}

void QelBindFunction::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    FetchTableFunction(Table(), FunctionName, get_gameObject(), m_LuaFunction);
}

bool QelBindFunction::HasFunction() const
{
    QEL_HOTFIX(HasFunction);
    return m_LuaFunction.IsValid();
}

} // namespace qel
