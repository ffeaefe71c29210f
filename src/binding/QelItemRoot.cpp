/*
 * Takes its Lua table directly from the caller and passes it on to the registered bindings. The
 * empty overrides of Awake, OnEnable and SetRootTable hold back the plain root's binding by name.
 */
#include "binding/QelItemRoot.h"

#include "binding/LuaReferences.h"
#include "binding/QelBinding.h"

namespace qel {

QelItemRoot::QelItemRoot() : QelBindingRoot(DerivedTag{})
{
    QEL_HOTFIX_CTOR(void());
}

void QelItemRoot::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindingRoot, Awake);
}

void QelItemRoot::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(QelBindingRoot, OnEnable);
}

void QelItemRoot::UnsetRootTable()
{
    QEL_HOTFIX_OVERRIDE(QelBindingRoot, UnsetRootTable);
    // Does not go through GiveTable, so the registered bindings are not handed an empty table
    // here.
    BoundTable().Release();
}

void QelItemRoot::SetRootTable(std::string name, engine::Component* host)
{
    QEL_HOTFIX_OVERRIDE(QelBindingRoot, SetRootTable, name, host);
}

void QelItemRoot::SetLuaTable(const lua::LuaTable& tab)
{
    QEL_HOTFIX(SetLuaTable, tab);
    GiveTable(SameReference(tab));
}

void QelItemRoot::CollectBindings()
{
    // Makes repeated calls cheap, but bindings added below the object later are not picked up by
    // calling this again.
    if (get_BindingCount() > 0)
        return;
    std::vector<QelBinding*> found;
    QelBinding::GetAllChildT(get_gameObject(), found);
    for (QelBinding* binding : found)
        Register(binding);
}

std::optional<lua::LuaTable> QelItemRoot::get_LuaTable() const
{
    QEL_HOTFIX(get_LuaTable);
    return GetLuaTable();
}

void QelItemRoot::set_LuaTable(const std::optional<lua::LuaTable>& tab)
{
    QEL_HOTFIX(set_LuaTable, tab);
    GiveTable(tab ? SameReference(*tab) : lua::LuaTable());
}

} // namespace qel
