// Small helpers over the binding's Lua references for the binding components: a second reference
// on the same table or function (references are move-only), whether two references hold the very
// same value, and the array reads of a table (length and element k, raw, as a script's # and t[k]
// on a plain array). Main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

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

// Both hold the same Lua value (identity, not equal contents); false when either is none.
bool SameValue(const lua::LuaRef& a, const lua::LuaRef& b);

// The border of the table's array part, as rawlen gives it.
std::size_t ArrayLength(const lua::LuaTable& table);
// t[k] without metamethods.
BindValue ArrayItem(const lua::LuaTable& table, std::size_t k);
// Elements 1 ... n (n = ArrayLength) as tables; an element that is not a table is none.
std::vector<lua::LuaTable> ArrayTables(const lua::LuaTable& table);

} // namespace qel
