/*
 * Moves values between a Lua stack and a variant that holds its own copy or reference. FromStack
 * picks the alternative from the Lua type and leaves the stack as it was; Push does the reverse
 * and adds exactly one value. Copies go through Copied, because the variant cannot copy the
 * move-only Lua references by itself.
 */
#include "binding/BindValue.h"

#include <fmt/format.h>

#include "binding/LuaReferences.h"
#include "lua/ObjectBox.h"

namespace qel {
namespace {

// Each alternative keeps its type: a table stays a table, held by a new reference. A reference
// whose environment is gone comes out empty, since SameReference gives none for it.
BindValue::Value Copied(const BindValue::Value& value)
{
    return std::visit(
        [](const auto& held) -> BindValue::Value {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_base_of_v<lua::LuaRef, T>)
                return SameReference(held);
            else
                return held;
        },
        value);
}

} // namespace

BindValue::BindValue(const BindValue& other) : value_(Copied(other.value_)) {}

BindValue& BindValue::operator=(const BindValue& other)
{
    // Copied finishes before value_ changes, so a copy that throws leaves the old value in place.
    if (this != &other)
        value_ = Copied(other.value_);
    return *this;
}

std::string BindValue::Describe() const
{
    // Overload resolution prefers the exact type, so tables and functions take their own lines and
    // the LuaRef overload is left with the other kinds.
    struct {
        std::string operator()(std::monostate) const { return "nil"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return fmt::format("{}", i); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return fmt::format("\"{}\"", s); }
        std::string operator()(const lua::LuaTable&) const { return "a table"; }
        std::string operator()(const lua::LuaFunction&) const { return "a function"; }
        std::string operator()(const engine::Ref<engine::Object>& o) const
        {
            return o ? fmt::format("the {} {}", o->GetTypeName(), o->get_name()) : "a destroyed object";
        }
        std::string operator()(const lua::LuaRef&) const { return "a Lua value of another kind"; }
    } describe;
    return std::visit(describe, value_);
}

BindValue BindValue::FromStack(lua_State* L, int idx)
{
    switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return {};
    case LUA_TBOOLEAN:
        return Value(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER:
        // Integers are tested for first, because a double holds whole numbers exactly only up to
        // 2^53: 9007199254740993 read as a double would become 9007199254740992.
        if (lua_isinteger(L, idx))
            return Value(static_cast<std::int64_t>(lua_tointeger(L, idx)));
        return Value(static_cast<double>(lua_tonumber(L, idx)));
    case LUA_TSTRING: {
        std::size_t size = 0;
        // The length is passed along, so a text with zero bytes inside is kept whole.
        const char* data = lua_tolstring(L, idx, &size);
        return Value(std::string(data, size));
    }
    case LUA_TTABLE:
        // The reference takes the value on top of the stack, so a copy is pushed for it and the
        // caller's slot at idx stays.
        lua_pushvalue(L, idx);
        return Value(lua::LuaTable(L));
    case LUA_TFUNCTION:
        lua_pushvalue(L, idx);
        return Value(lua::LuaFunction(L));
    default:
        if (const lua::ObjectBox* box = lua::ToObjectBox(L, idx))
            return Value(engine::Ref<engine::Object>(box->ref.Get()));
        lua_pushvalue(L, idx);
        return Value(lua::LuaRef(L));
    }
}

void BindValue::ReadFromStack(lua_State* L, int idx, int type)
{
    // type must be the Lua type of the value at idx: lua_tolstring would turn a number there into
    // a string on the stack itself.
    if (auto* text = std::get_if<std::string>(&value_); text && type == LUA_TSTRING) {
        std::size_t size = 0;
        const char* data = lua_tolstring(L, idx, &size);
        text->assign(data, size);
        return;
    }
    *this = FromStack(L, idx);
}

void BindValue::Push(lua_State* L) const
{
    struct {
        lua_State* L;
        void operator()(std::monostate) const { lua_pushnil(L); }
        void operator()(bool b) const { lua_pushboolean(L, b); }
        void operator()(std::int64_t i) const { lua_pushinteger(L, static_cast<lua_Integer>(i)); }
        void operator()(double d) const { lua_pushnumber(L, static_cast<lua_Number>(d)); }
        void operator()(const std::string& s) const { lua_pushlstring(L, s.data(), s.size()); }
        void operator()(const engine::Ref<engine::Object>& o) const { lua::Stack<engine::Object*>::Push(L, o.Get()); }
        void operator()(const lua::LuaRef& ref) const
        {
            // A reference that has lost its environment still pushes a nil, so the caller can
            // count on one new value.
            if (!ref.IsValid()) {
                lua_pushnil(L);
                return;
            }
            // The reference pushes on its own state, which may be another coroutine than L.
            // lua_xmove then carries the value over, which Lua allows only between threads of one
            // environment.
            lua_State* own = ref.Push();
            if (own != L)
                lua_xmove(own, L, 1);
        }
    } push{L};
    std::visit(push, value_);
}

} // namespace qel
