/*
 * Looks a key up in a table and returns its function, or an invalid one.
 */
#include "bindings/TableFunction.h"

#include "binding/BindValue.h"
#include "binding/LuaReferences.h"

namespace qel {

lua::LuaFunction TableFunction(const lua::LuaTable& table, const std::string& key)
{
    if (!table.IsValid())
        return {};
    const BindValue value = table.Get<BindValue>(key);
    const auto* function = std::get_if<lua::LuaFunction>(&value.Get());
    // The local value ends on return, so the caller gets a reference of its own.
    return function ? SameReference(*function) : lua::LuaFunction();
}

} // namespace qel
