/*
 * Fetches a function of Main from its table by name at each call, and carries Main across the
 * script boundary as that bare table.
 */
#include "script/IMain.h"

#include <optional>

namespace qel {

lua::LuaFunction IMain::FunctionNamed(const char* name) const
{
    auto function = table_.Get<std::optional<lua::LuaFunction>>(name);
    if (!function)
        throw lua::LuaError(std::string("no such function ") + name);
    return std::move(*function);
}

} // namespace qel

namespace qel::lua {

void Stack<std::shared_ptr<const IMain>>::Push(lua_State* L, const std::shared_ptr<const IMain>& main)
{
    // Compares main states, so a coroutine of Main's own environment still gets the table.
    if (main && main->Table().IsValid() && main->Table().State() == LuaEnvCore::Of(L).state)
        Stack<LuaTable>::Push(L, main->Table());
    else
        lua_pushnil(L);
}

std::shared_ptr<const IMain> Stack<std::shared_ptr<const IMain>>::Get(lua_State* L, int idx)
{
    if (lua_isnil(L, idx))
        return nullptr;
    // Nothing is checked for functions here; a missing one fails when called.
    return std::make_shared<const IMain>(Stack<LuaTable>::Get(L, idx));
}

} // namespace qel::lua
