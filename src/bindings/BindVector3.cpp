/*
 * Pushes the held Lua value and converts it only after a type check.
 */
#include "bindings/BindVector3.h"

#include "lua/LuaStack.h"
#include "lua/ValueTypes.h"

namespace qel {

std::optional<engine::Vector3> ToVector3(const BindValue& v)
{
    const auto* held = std::get_if<lua::LuaRef>(&v.Get());
    if (!held || !held->IsValid())
        return std::nullopt;
    lua_State* L = held->State();
    // Made before Push, so that both returns below leave the stack at its earlier height without a
    // pop of their own.
    lua::StackRestore restore(L);
    held->Push();
    if (!lua::Stack<engine::Vector3>::Is(L, -1))
        return std::nullopt;
    return lua::Stack<engine::Vector3>::Get(L, -1);
}

} // namespace qel
