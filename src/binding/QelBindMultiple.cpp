#include "binding/QelBindMultiple.h"

namespace qel {

void QelBindMultiple::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Awake);
    QelBinding::Awake();
    Values.assign(Paths.size(), BindValue());
}

void QelBindMultiple::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    // Paths set by a script after creation lengthen the values with them.
    if (Values.size() < Paths.size())
        Values.resize(Paths.size());
    const lua::LuaTable& table = Table();
    if (!table.IsValid())
        return;
    for (std::size_t i = 0; i < Paths.size(); ++i)
        table.Read(Paths[i].c_str(), [this, i](lua_State* L, int idx) { Values[i].ReadFromStack(L, idx); });
}

} // namespace qel
