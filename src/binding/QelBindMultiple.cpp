/*
 * Matches paths, cached Lua keys and the values read through them by index. Without a valid table
 * an update leaves the last values standing, and disposing drops the keys, whose slots the next
 * update makes again.
 */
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
    if (_keys.size() < Paths.size())
        _keys.resize(Paths.size());
    const lua::LuaTable& table = Table();
    if (!table.IsValid())
        return;
    for (std::size_t i = 0; i < Paths.size(); ++i)
        _keys[i].Read(table, Paths[i], Values[i]);
}

void QelBindMultiple::DisposeHandling()
{
    QelBinding::DisposeHandling();
    _keys.clear();
}

} // namespace qel
