/*
 * Turns failed Lua calls and a full Lua stack into LuaError. The traceback is added while the
 * failing frames still exist, and the text is taken off the stack afterwards.
 */
#include "lua/LuaStack.h"

namespace qel::lua {
int Traceback(lua_State* L)
{
    const char* message = lua_tostring(L, 1);
    if (!message)
        message = luaL_typename(L, 1);
    luaL_traceback(L, L, message, 1);
    return 1;
}

void ThrowNoStackRoom(int count, std::string_view what, std::string_view member)
{
    const std::string who = member.empty() ? std::string(what) : fmt::format("{}.{}", what, member);
    throw LuaError(fmt::format("{}: the Lua stack has no room for {} more values", who, count));
}

[[noreturn]] void ThrowCallError(lua_State* L, int pop)
{
    std::size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    // Copied before the pop, after which Lua may free the string.
    std::string message = text ? std::string(text, size) : std::string("a Lua error without a message");
    lua_pop(L, pop);
    throw LuaError(std::move(message));
}

} // namespace qel::lua
