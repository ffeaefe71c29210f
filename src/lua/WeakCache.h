// The registry tables that map a native address to its one userdata: weak in their values, so an
// entry goes when its userdata is collected. Used by the object and shared-object boxes.
#pragma once

#include <lua.hpp>

namespace qel::lua {

// Pushes the table stored in the registry under key, making it on first use.
inline void PushWeakCache(lua_State* L, const void* key)
{
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE)
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

} // namespace qel::lua
