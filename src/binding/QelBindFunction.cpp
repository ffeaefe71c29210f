#include "binding/QelBindFunction.h"

#include "binding/BindValue.h"
#include "binding/LuaReferences.h"
#include "engine/Log.h"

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
    const lua::LuaTable& table = Table();
    if (!table.IsValid())
        return;
    const BindValue value = table.Get<BindValue>(FunctionName);
    if (value.IsNone())
        return;
    if (const auto* function = std::get_if<lua::LuaFunction>(&value.Get())) {
        m_LuaFunction = SameReference(*function);
        return;
    }
    engine::Log::Error("{}:function:{}: the value {} is not a function; nothing is called", get_gameObject().get_name(),
                       FunctionName, value.Describe());
    m_LuaFunction.Release();
}

bool QelBindFunction::HasFunction() const
{
    QEL_HOTFIX(HasFunction);
    return m_LuaFunction.IsValid();
}

} // namespace qel
