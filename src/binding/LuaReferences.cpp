/*
 * Compares and reads tables on their own state's stack, raw so that no metamethod runs, and leaves
 * that stack at its former height.
 */
#include "binding/LuaReferences.h"

#include "binding/BindValue.h"

namespace qel {

bool SameValue(const lua::LuaRef& a, const lua::LuaRef& b)
{
    if (!a.IsValid() || !b.IsValid())
        return false;
    lua::StackRestore restore(a.State());
    lua_State* L = a.Push();
    b.Push();
    return lua_rawequal(L, -1, -2) != 0;
}

std::size_t ArrayLength(const lua::LuaTable& table)
{
    lua_State* L = table.Push();
    const std::size_t length = lua_rawlen(L, -1);
    lua_pop(L, 1);
    return length;
}

BindValue ArrayItem(const lua::LuaTable& table, std::size_t k)
{
    // The element is read into the returned value before restore takes the table and the element
    // off the stack.
    lua::StackRestore restore(table.State());
    lua_State* L = table.Push();
    lua_rawgeti(L, -1, static_cast<lua_Integer>(k));
    return BindValue::FromStack(L, -1);
}

} // namespace qel

namespace qel {

std::vector<lua::LuaTable> ArrayTables(const lua::LuaTable& table)
{
    lua::StackRestore restore(table.State());
    lua_State* L = table.Push();
    const int at = lua_gettop(L);
    const std::size_t n = lua_rawlen(L, at);
    std::vector<lua::LuaTable> elements;
    elements.reserve(n);
    // Both branches take the element off the stack again. An empty reference keeps the positions
    // in step: {t, 5, u} gives t, none, u.
    for (std::size_t k = 1; k <= n; ++k) {
        if (lua_rawgeti(L, at, static_cast<lua_Integer>(k)) == LUA_TTABLE)
            elements.emplace_back(L);
        else {
            lua_pop(L, 1);
            elements.emplace_back();
        }
    }
    return elements;
}

} // namespace qel
