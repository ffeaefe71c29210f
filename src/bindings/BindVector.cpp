/*
 * Both converters share one template, which pushes the referenced Lua value, asks for it as the
 * wanted type and leaves the stack as it found it.
 */
#include "bindings/BindVector.h"

#include "lua/ValueTypes.h"

namespace qel {
namespace {

template <class T>
std::optional<T> ToValueOf(const BindValue& v)
{
    const auto* ref = std::get_if<lua::LuaRef>(&v.Get());
    if (!ref || !ref->IsValid())
        return std::nullopt;
    lua_State* L = ref->Push();
    std::optional<T> value;
    // The vector is copied while its Lua value is still on the stack, so the result does not
    // depend on Lua memory after the pop.
    if (const T* boxed = lua::ToValue<T>(L, -1))
        value = *boxed;
    lua_pop(L, 1);
    return value;
}

} // namespace

std::optional<engine::Vector2> ToVector2(const BindValue& v)
{
    return ToValueOf<engine::Vector2>(v);
}

std::optional<engine::Vector3> ToVector3(const BindValue& v)
{
    return ToValueOf<engine::Vector3>(v);
}

} // namespace qel
