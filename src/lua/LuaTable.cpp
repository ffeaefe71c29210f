#include "lua/LuaTable.h"

namespace qel::lua {
namespace {

int GetField(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

int SetField(lua_State* L)
{
    lua_settable(L, 1);
    return 0;
}

} // namespace

int LuaTable::PushFieldOfMetatabled(lua_State* L, const char* key)
{
    // A field the table holds is the value whatever its metatable says; only a missing one asks
    // __index, and so under protection.
    lua_pop(L, 1);
    lua_pushstring(L, key);
    const int type = lua_rawget(L, -2);
    if (type != LUA_TNIL)
        return type;
    lua_pop(L, 1);
    ReadThroughMetatable(L, key);
    return lua_type(L, -1);
}

void LuaTable::ReadThroughMetatable(lua_State* L, const char* key)
{
    const int table = lua_gettop(L);
    const int handler = PushTraceback(L);
    lua_pushcfunction(L, &GetField);
    lua_pushvalue(L, table);
    lua_pushstring(L, key);
    try {
        ProtectedCall(L, 2, 1, handler);
    } catch (...) {
        lua_settop(L, table - 1);
        throw;
    }
    lua_remove(L, handler);
}

void LuaTable::WriteField(lua_State* L, const char* key)
{
    const int value = lua_gettop(L);
    const int handler = PushTraceback(L);
    lua_pushcfunction(L, &SetField);
    lua_pushvalue(L, value - 1);
    lua_pushstring(L, key);
    lua_pushvalue(L, value);
    ProtectedCall(L, 3, 0, handler);
}

} // namespace qel::lua
