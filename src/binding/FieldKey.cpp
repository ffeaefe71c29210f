/*
 * Looks a field up with a cached Lua string as key, raw at first, and falls back to the table's
 * protected read when the field is nil and a metatable could answer.
 */
#include "binding/FieldKey.h"

#include "binding/BindValue.h"

namespace qel {

void FieldKey::Read(const lua::LuaTable& table, const std::string& name, BindValue& into)
{
    lua_State* L = table.Push();
    Push(L, name);
    const int type = lua_rawget(L, -2);
    // lua_getmetatable pushes only when it finds one, so three values go here: metatable, nil and
    // table.
    if (type == LUA_TNIL && lua_getmetatable(L, -2)) {
        lua_pop(L, 3);
        // __index may raise: the table's own read runs it under protection.
        table.Read(name.c_str(), [&into](lua_State* state, int idx) { into.ReadFromStack(state, idx); });
        return;
    }
    try {
        into.ReadFromStack(L, -1, type);
    } catch (...) {
        lua_pop(L, 2);
        throw;
    }
    lua_pop(L, 2);
}

void FieldKey::Push(lua_State* L, std::string_view name)
{
    if (key_.IsValid() && key_.State() == L && spelled_ == name) {
        key_.Push();
        return;
    }
    std::size_t size = 0;
    lua_pushlstring(L, name.data(), name.size());
    const char* bytes = lua_tolstring(L, -1, &size);
    // The reference takes one copy; the other stays on the stack as the key for lua_rawget.
    lua_pushvalue(L, -1);
    key_ = lua::LuaRef(L);
    spelled_ = std::string_view(bytes, size);
}

} // namespace qel
