// A value read from a bound Lua table, kept untyped as the script left it: none (nil), a boolean,
// an integer or a float (whichever Lua holds), a text, a table, a function, a native object, or
// any other Lua value (a userdata that is not a native object). Tables and functions are held as
// references; copying a value takes a reference of its own. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/Object.h"
#include "lua/LuaEnv.h"

namespace qel {

class BindValue {
public:
    using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, lua::LuaTable, lua::LuaFunction,
                               engine::Ref<engine::Object>, lua::LuaRef>;

    BindValue() = default;
    BindValue(Value value) : value_(std::move(value)) {}
    BindValue(const BindValue& other);
    BindValue& operator=(const BindValue& other);
    BindValue(BindValue&&) noexcept = default;
    BindValue& operator=(BindValue&&) noexcept = default;

    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    const Value& Get() const { return value_; }

    // The value as an error line shows it: 2.5, "text", a table, nil.
    std::string Describe() const;

    // Reads the value at idx of L's stack (Lua integers stay integers, floats stay floats).
    static BindValue FromStack(lua_State* L, int idx);
    // The same, read over this value: a text read over a text reuses its storage.
    void ReadFromStack(lua_State* L, int idx) { ReadFromStack(L, idx, lua_type(L, idx)); }
    // The same when the value's Lua type is known already.
    void ReadFromStack(lua_State* L, int idx, int type);
    void Push(lua_State* L) const;

private:
    Value value_;
};

} // namespace qel

namespace qel::lua {

// Any Lua value converts into a BindValue; a BindValue pushes back as what it holds.
template <>
struct Stack<BindValue> {
    static void Push(lua_State* L, const BindValue& value) { value.Push(L); }
    static bool Is(lua_State*, int) { return true; }
    static BindValue Get(lua_State* L, int idx) { return BindValue::FromStack(L, idx); }
};

} // namespace qel::lua
