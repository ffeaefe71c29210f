/*
 * Makes one lookup and tests the result in turn, for nothing and then for a function, so what
 * reaches the end is a value of the wrong kind.
 */
#include "bindings/FetchFunction.h"

#include "binding/BindValue.h"
#include "binding/LuaReferences.h"
#include "engine/Log.h"

namespace qel {

void FetchFunction(const lua::LuaTable& table, const std::string& key, lua::LuaFunction& into,
                   const engine::GameObject& owner)
{
    if (!table.IsValid() || key.empty())
        return;
    const BindValue value = table.Get<BindValue>(key);
    if (value.IsNone())
        return;
    if (const auto* function = std::get_if<lua::LuaFunction>(&value.Get())) {
        into = SameReference(*function);
        return;
    }
    engine::Log::Error("{}:function:{}: the value {} is not a function; nothing is called", owner.get_name(), key,
                       value.Describe());
    // Without this, a function fetched earlier would stay callable after its key was overwritten
    // with something else.
    into.Release();
}

} // namespace qel
