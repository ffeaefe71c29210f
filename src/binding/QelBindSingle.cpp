/*
 * Reads one field into a one-element list and offers its path to the passes. An update with no
 * valid table keeps the last value.
 */
#include "binding/QelBindSingle.h"

namespace qel {

void QelBindSingle::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Awake);
    QelBinding::Awake();
    Values.assign(1, BindValue());
}

std::optional<std::vector<std::string>> QelBindSingle::GetPaths()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, GetPaths);
    return std::vector<std::string>{Path};
}

void QelBindSingle::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    if (Values.empty())
        Values.resize(1);
    const lua::LuaTable& table = Table();
    if (table.IsValid())
        _key.Read(table, Path, Values[0]);
}

std::span<const std::string> QelBindSingle::PassPaths()
{
    // Unpatched, the span views Path itself, so it costs no copy and holds only while this binding
    // lives.
    if (hotfix::slotOf<&QelBindSingle::GetPaths>.patch)
        return PatchedPaths();
    return {&Path, 1};
}

void QelBindSingle::DisposeHandling()
{
    QelBinding::DisposeHandling();
    _key.Release();
}

const BindValue& QelBindSingle::Value() const
{
    static const BindValue none;
    return Values.empty() ? none : Values[0];
}

} // namespace qel
