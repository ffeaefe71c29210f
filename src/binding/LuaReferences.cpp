#include "binding/LuaReferences.h"

#include "binding/BindValue.h"

namespace qel {

std::size_t ArrayLength(const lua::LuaTable& table)
{
    lua_State* L = table.Push();
    const std::size_t length = lua_rawlen(L, -1);
    lua_pop(L, 1);
    return length;
}

BindValue ArrayItem(const lua::LuaTable& table, std::size_t k)
{
    lua::StackRestore restore(table.State());
    lua_State* L = table.Push();
    lua_rawgeti(L, -1, static_cast<lua_Integer>(k));
    return BindValue::FromStack(L, -1);
}

} // namespace qel
