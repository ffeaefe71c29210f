/*
 * FetchCallee looks the name up and passes the result to CalleeOf, so values read by the caller
 * and values fetched here meet the same type check and error line.
 */
#include "bindings/LuaCallee.h"

#include "binding/LuaReferences.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace qel {

lua::LuaFunction CalleeOf(const engine::Component& binding, std::string_view key, const BindValue& value)
{
    if (value.IsNone())
        return {};
    if (const auto* function = std::get_if<lua::LuaFunction>(&value.Get()))
        return SameReference(*function);
    engine::Log::Error("{}:function:{}: the value {} is not a function; nothing is called", binding.get_gameObject().get_name(),
                       key, value.Describe());
    return {};
}

lua::LuaFunction FetchCallee(const engine::Component& binding, const lua::LuaTable& table, const std::string& name)
{
    // A name that holds nothing gives an empty function, so a caller that assigns this result
    // loses the one it held.
    return CalleeOf(binding, name, table.Get<BindValue>(name));
}

} // namespace qel
