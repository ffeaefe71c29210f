/*
 * FetchTableFunction does the lookup and hands what it finds to FunctionOf, which checks the type,
 * so a value read by name and one already in hand are judged and logged alike.
 */
#include "binding/TableFunction.h"

#include "binding/LuaReferences.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace qel {

lua::LuaFunction FunctionOf(const engine::GameObject& owner, std::string_view key, const BindValue& value)
{
    if (value.IsNone())
        return {};
    if (const auto* function = std::get_if<lua::LuaFunction>(&value.Get()))
        return SameReference(*function);
    engine::Log::Error("{}:function:{}: the value {} is not a function; nothing is called", owner.get_name(), key,
                       value.Describe());
    return {};
}

void FetchTableFunction(const lua::LuaTable& table, const std::string& name, const engine::GameObject& owner,
                        lua::LuaFunction& into)
{
    if (!table.IsValid())
        return;
    const BindValue value = table.Get<BindValue>(name);
    // FunctionOf answers none with an empty function, so assigning without this test would drop
    // the function held in into. A value of the wrong type does pass the test and empties into.
    if (!value.IsNone())
        into = FunctionOf(owner, name, value);
}

} // namespace qel
