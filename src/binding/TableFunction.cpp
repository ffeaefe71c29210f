#include "binding/TableFunction.h"

#include "binding/BindValue.h"
#include "binding/LuaReferences.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace qel {

void FetchTableFunction(const lua::LuaTable& table, const std::string& name, const engine::GameObject& owner,
                        lua::LuaFunction& into)
{
    if (!table.IsValid())
        return;
    const BindValue value = table.Get<BindValue>(name);
    if (value.IsNone())
        return;
    if (const auto* function = std::get_if<lua::LuaFunction>(&value.Get())) {
        into = SameReference(*function);
        return;
    }
    engine::Log::Error("{}:function:{}: the value {} is not a function; nothing is called", owner.get_name(), name,
                       value.Describe());
    into.Release();
}

} // namespace qel
