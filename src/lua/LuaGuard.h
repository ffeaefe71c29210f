// The one way native code is entered from Lua: LuaErrorOnThrow<Body> is a lua_CFunction that runs Body
// and turns a C++ exception into a Lua error. Every destructor of Body's frame has run, and the
// exception object is gone, before lua_error unwinds; no longjmp ever crosses a live C++ object.
#pragma once

#include <exception>

#include <lua.hpp>

namespace qel::lua {

namespace detail {

// Pushes "where: message" for the Lua code that called the native function.
inline void PushErrorMessage(lua_State* L, const char* message)
{
    luaL_where(L, 1);
    lua_pushstring(L, message);
    lua_concat(L, 2);
}

// Body's result count, or -1 with the error message pushed.
template <int (*Body)(lua_State*)>
int RunCatching(lua_State* L)
{
    try {
        return Body(L);
    } catch (const std::exception& e) {
        PushErrorMessage(L, e.what());
    } catch (...) {
        PushErrorMessage(L, "unknown native error");
    }
    return -1;
}

} // namespace detail

template <int (*Body)(lua_State*)>
int LuaErrorOnThrow(lua_State* L)
{
    const int results = detail::RunCatching<Body>(L);
    if (results >= 0)
        return results;
    return lua_error(L);
}

} // namespace qel::lua
