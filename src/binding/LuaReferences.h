// Small helpers over the binding's Lua references for the binding components: a second reference
// on the same table or function (references are move-only), and the array reads of a table
// (length and element k, raw, as a script's # and t[k] on a plain array). Main thread only.
#pragma once

#include <cstddef>
#include <optional>

#include "lua/LuaEnv.h"

namespace qel {

class BindValue;

// A reference of its own on what ref holds; none when ref is none or its environment is gone.
template <class R>
R SameReference(const R& ref)
{
    if (!ref.IsValid())
        return R();
    lua_State* L = ref.Push();
    return R(L);
}

template <class R>
std::optional<R> OptionalReference(const R& ref)
{
    if (!ref.IsValid())
        return std::nullopt;
    return SameReference(ref);
}

// The border of the table's array part, as rawlen gives it.
std::size_t ArrayLength(const lua::LuaTable& table);
// t[k] without metamethods.
BindValue ArrayItem(const lua::LuaTable& table, std::size_t k);

} // namespace qel
