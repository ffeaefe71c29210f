/*
 * Gives Lua the vector, quaternion, colour and rectangle types, with construction, field access,
 * comparison, printing and, for the vectors, arithmetic. A Layout per type lists its components,
 * and the generic functions work from that list alone. PushValue calls ExportValueType the first
 * time a type is pushed in a state; the metatable then sits in the registry under the address of
 * the type's info, which is also what identifies a box's type. Failures are thrown as
 * LuaConversionError, and the functions reach Lua wrapped in LuaErrorOnThrow.
 */
#include "lua/ValueTypes.h"

#include <array>
#include <cstring>

#include <fmt/format.h>

#include "lua/LuaError.h"
#include "lua/LuaGuard.h"
#include "lua/ObjectBox.h"
#include "lua/SharedBox.h"

namespace qel::lua {

using engine::Color;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// One component of T. access returns a reference, so the same entry serves reading and writing;
// fallback is what the constructor stores when the argument is nil or missing.
template <class T>
struct Field {
    const char* name;
    float& (*access)(T&);
    float fallback;
};

// The order of fields is a contract: it sets the constructor's argument order, the order in
// printed text and the positions stored in the name table. The arithmetic flag decides whether
// ExportValueType registers the operators.
template <class T>
struct Layout;

template <>
struct Layout<Vector2> {
    static constexpr bool arithmetic = true;
    static constexpr std::array<Field<Vector2>, 2> fields{{{"x", [](Vector2& v) -> float& { return v.x; }, 0},
                                                            {"y", [](Vector2& v) -> float& { return v.y; }, 0}}};
};
template <>
struct Layout<Vector3> {
    static constexpr bool arithmetic = true;
    static constexpr std::array<Field<Vector3>, 3> fields{{{"x", [](Vector3& v) -> float& { return v.x; }, 0},
                                                            {"y", [](Vector3& v) -> float& { return v.y; }, 0},
                                                            {"z", [](Vector3& v) -> float& { return v.z; }, 0}}};
};
template <>
struct Layout<Vector4> {
    static constexpr bool arithmetic = true;
    static constexpr std::array<Field<Vector4>, 4> fields{{{"x", [](Vector4& v) -> float& { return v.x; }, 0},
                                                            {"y", [](Vector4& v) -> float& { return v.y; }, 0},
                                                            {"z", [](Vector4& v) -> float& { return v.z; }, 0},
                                                            {"w", [](Vector4& v) -> float& { return v.w; }, 0}}};
};
// w falls back to 1, so a constructor call without arguments gives the identity rotation (0, 0, 0,
// 1) rather than four zeros.
template <>
struct Layout<Quaternion> {
    static constexpr bool arithmetic = false;
    static constexpr std::array<Field<Quaternion>, 4> fields{{{"x", [](Quaternion& q) -> float& { return q.x; }, 0},
                                                               {"y", [](Quaternion& q) -> float& { return q.y; }, 0},
                                                               {"z", [](Quaternion& q) -> float& { return q.z; }, 0},
                                                               {"w", [](Quaternion& q) -> float& { return q.w; }, 1}}};
};
// Alpha falls back to 1: a call with just 1, 0.5 gives r = 1, g = 0.5, b = 0, a = 1.
template <>
struct Layout<Color> {
    static constexpr bool arithmetic = false;
    static constexpr std::array<Field<Color>, 4> fields{{{"r", [](Color& c) -> float& { return c.r; }, 0},
                                                          {"g", [](Color& c) -> float& { return c.g; }, 0},
                                                          {"b", [](Color& c) -> float& { return c.b; }, 0},
                                                          {"a", [](Color& c) -> float& { return c.a; }, 1}}};
};
template <>
struct Layout<Rect> {
    static constexpr bool arithmetic = false;
    static constexpr std::array<Field<Rect>, 4> fields{{{"x", [](Rect& r) -> float& { return r.x; }, 0},
                                                         {"y", [](Rect& r) -> float& { return r.y; }, 0},
                                                         {"width", [](Rect& r) -> float& { return r.width; }, 0},
                                                         {"height", [](Rect& r) -> float& { return r.height; }, 0}}};
};

// The reference points into the userdata's own memory, so writing through it changes the script's
// value. It holds only while Lua keeps that userdata alive, here by its place on the stack.
template <class T>
T& Checked(lua_State* L, int idx)
{
    T* value = ToValue<T>(L, idx);
    if (!value)
        throw LuaConversionError(fmt::format("expected a {}, got {}", ValueType<T>::info.name, ShownType(L, idx)));
    return *value;
}

// For a key that is not a string this gives the type name, so reading v[1] on a Vector2 reports
// that it has no field 'number'. lua_tostring would return null for a table or a boolean.
const char* KeyText(lua_State* L, int idx)
{
    return lua_type(L, idx) == LUA_TSTRING ? lua_tostring(L, idx) : luaL_typename(L, idx);
}

// The field's position in the layout, from the name table in upvalue 1; -1 when none.
int FieldIndex(lua_State* L, int keyIdx)
{
    lua_pushvalue(L, keyIdx);
    lua_rawget(L, lua_upvalueindex(1));
    // The flag decides, not the number: a missing name also converts to 0, which is the valid
    // position of the first field.
    int isNumber = 0;
    const auto index = static_cast<int>(lua_tointegerx(L, -1, &isNumber));
    lua_pop(L, 1);
    return isNumber ? index : -1;
}

template <class T>
int Index(lua_State* L)
{
    T& value = Checked<T>(L, 1);
    const int index = FieldIndex(L, 2);
    if (index < 0)
        throw LuaConversionError(fmt::format("{} has no field '{}'", ValueType<T>::info.name, KeyText(L, 2)));
    lua_pushnumber(L, Layout<T>::fields[static_cast<std::size_t>(index)].access(value));
    return 1;
}

template <class T>
int NewIndex(lua_State* L)
{
    T& value = Checked<T>(L, 1);
    const int index = FieldIndex(L, 2);
    if (index < 0)
        throw LuaConversionError(fmt::format("{} has no field '{}'", ValueType<T>::info.name, KeyText(L, 2)));
    // Strict on purpose of type: lua_tonumber would also accept a numeric string such as "5",
    // which this test turns away.
    if (lua_type(L, 3) != LUA_TNUMBER)
        throw LuaConversionError(fmt::format("{}.{}: expected a number, got {}", ValueType<T>::info.name,
                                             Layout<T>::fields[static_cast<std::size_t>(index)].name, ShownType(L, 3)));
    // Lua's double is narrowed to float, so a script that stores 0.1 reads back about 0.100000001.
    Layout<T>::fields[static_cast<std::size_t>(index)].access(value) = static_cast<float>(lua_tonumber(L, 3));
    return 0;
}

template <class T>
int Construct(lua_State* L)
{
    T value{};
    // Only as many arguments are read as the type has components; further ones are ignored. A nil
    // in the middle takes that component's fallback and does not shift the ones after it.
    for (std::size_t i = 0; i < Layout<T>::fields.size(); ++i) {
        const int idx = static_cast<int>(i) + 1;
        const Field<T>& field = Layout<T>::fields[i];
        if (lua_isnoneornil(L, idx))
            field.access(value) = field.fallback;
        else if (lua_type(L, idx) == LUA_TNUMBER)
            field.access(value) = static_cast<float>(lua_tonumber(L, idx));
        else
            throw LuaConversionError(fmt::format("{}: component {} ({}) must be a number, got {}", ValueType<T>::info.name,
                                                 i + 1, field.name, ShownType(L, idx)));
    }
    PushValue(L, value);
    return 1;
}

// Lua also calls this for two userdata of different types. ToValue then gives null for one of them
// and the result is false, where Checked would have raised an error. Two boxes of the same type
// are compared byte by byte.
template <class T>
int Equal(lua_State* L)
{
    const T* a = ToValue<T>(L, 1);
    const T* b = ToValue<T>(L, 2);
    lua_pushboolean(L, a && b && std::memcmp(a, b, sizeof(T)) == 0);
    return 1;
}

// Works from the layout, so a Vector2 holding 1.5 and 2.5 prints as Vector2(1.5, 2.5).
template <class T>
int ToString(lua_State* L)
{
    T value = Checked<T>(L, 1);
    std::string text = fmt::format("{}(", ValueType<T>::info.name);
    for (std::size_t i = 0; i < Layout<T>::fields.size(); ++i)
        text += fmt::format("{}{}", i ? ", " : "", Layout<T>::fields[i].access(value));
    text += ")";
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// Both operands must be a T: adding a Vector2 to a Vector3, or a number to a vector, throws from
// Checked. The cast back to T allows for an operator whose result is another type convertible to
// T.
template <class T, class Op>
int Combine(lua_State* L, Op op)
{
    PushValue(L, static_cast<T>(op(Checked<T>(L, 1), Checked<T>(L, 2))));
    return 1;
}

template <class T>
int Add(lua_State* L)
{
    return Combine<T>(L, [](const T& a, const T& b) { return a + b; });
}

template <class T>
int Sub(lua_State* L)
{
    return Combine<T>(L, [](const T& a, const T& b) { return a - b; });
}

template <class T>
int Unm(lua_State* L)
{
    PushValue(L, static_cast<T>(-Checked<T>(L, 1)));
    return 1;
}

// vector * number, number * vector, vector / number.
template <class T>
int Mul(lua_State* L)
{
    // Lua calls __mul when either operand has it, so the vector may come second. For 2 * v index 1
    // is a number, so v is read from 2 and the factor from 1. For v * v the first is taken as the
    // vector and the second fails the number test.
    const bool vectorFirst = lua_type(L, 1) == LUA_TUSERDATA;
    const T& v = Checked<T>(L, vectorFirst ? 1 : 2);
    const int numberIdx = vectorFirst ? 2 : 1;
    if (lua_type(L, numberIdx) != LUA_TNUMBER)
        throw LuaConversionError(fmt::format("{} can only be multiplied by a number", ValueType<T>::info.name));
    PushValue(L, static_cast<T>(v * static_cast<float>(lua_tonumber(L, numberIdx))));
    return 1;
}

template <class T>
int Div(lua_State* L)
{
    // The vector has to come first: for 1 / v Lua calls this too, with the number at index 1, and
    // Checked throws.
    const T& v = Checked<T>(L, 1);
    if (lua_type(L, 2) != LUA_TNUMBER)
        throw LuaConversionError(fmt::format("{} can only be divided by a number", ValueType<T>::info.name));
    PushValue(L, static_cast<T>(v / static_cast<float>(lua_tonumber(L, 2))));
    return 1;
}

// Expects the table at the top of the stack and leaves it there.
void SetFunction(lua_State* L, const char* name, lua_CFunction f)
{
    lua_pushcfunction(L, f);
    lua_setfield(L, -2, name);
}

template <class T>
void ExportValueType(lua_State* L)
{
    lua_newtable(L);
    // Maps each field name to its position, for Vector3 x to 0, y to 1 and z to 2. FieldIndex
    // reads it as upvalue 1.
    lua_createtable(L, 0, static_cast<int>(Layout<T>::fields.size()));
    for (std::size_t i = 0; i < Layout<T>::fields.size(); ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_setfield(L, -2, Layout<T>::fields[i].name);
    }
    // __index and __newindex share one name table. The first closure consumes this copy and the
    // second the original, which leaves the metatable at the top again; that is why the target
    // index changes from -3 to -2.
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, &LuaErrorOnThrow<&Index<T>>, 1);
    lua_setfield(L, -3, "__index");
    lua_pushcclosure(L, &LuaErrorOnThrow<&NewIndex<T>>, 1);
    lua_setfield(L, -2, "__newindex");
    SetFunction(L, "__eq", &LuaErrorOnThrow<&Equal<T>>);
    SetFunction(L, "__tostring", &LuaErrorOnThrow<&ToString<T>>);
    // A compile-time branch: for types without arithmetic the operator functions are not
    // instantiated, so Quaternion, Color and Rect need no matching C++ operators here.
    if constexpr (Layout<T>::arithmetic) {
        SetFunction(L, "__add", &LuaErrorOnThrow<&Add<T>>);
        SetFunction(L, "__sub", &LuaErrorOnThrow<&Sub<T>>);
        SetFunction(L, "__unm", &LuaErrorOnThrow<&Unm<T>>);
        SetFunction(L, "__mul", &LuaErrorOnThrow<&Mul<T>>);
        SetFunction(L, "__div", &LuaErrorOnThrow<&Div<T>>);
    }
    lua_pushstring(L, ValueType<T>::info.name);
    lua_setfield(L, -2, "__name");
    // Pops the metatable and leaves the stack as it was on entry. PushValue relies on both, as it
    // looks under this key next with its new userdata just below.
    lua_rawsetp(L, LUA_REGISTRYINDEX, &ValueType<T>::info);
}

} // namespace

// The address of each info is the type's identity, compared by ToValue and used as the registry
// key, so there must be exactly one object per type.
const ValueTypeInfo ValueType<Vector2>::info{"Vector2", &ExportValueType<Vector2>};
const ValueTypeInfo ValueType<Vector3>::info{"Vector3", &ExportValueType<Vector3>};
const ValueTypeInfo ValueType<Vector4>::info{"Vector4", &ExportValueType<Vector4>};
const ValueTypeInfo ValueType<Quaternion>::info{"Quaternion", &ExportValueType<Quaternion>};
const ValueTypeInfo ValueType<Color>::info{"Color", &ExportValueType<Color>};
const ValueTypeInfo ValueType<Rect>::info{"Rect", &ExportValueType<Rect>};

template <ExportedValue T>
void PushValueConstructor(lua_State* L)
{
    lua_pushcfunction(L, &LuaErrorOnThrow<&Construct<T>>);
}

// The template's body is visible only here, so a new value type needs its own line in this list,
// besides a Layout and an info, or its users will not link.
template void PushValueConstructor<Vector2>(lua_State*);
template void PushValueConstructor<Vector3>(lua_State*);
template void PushValueConstructor<Vector4>(lua_State*);
template void PushValueConstructor<Quaternion>(lua_State*);
template void PushValueConstructor<Color>(lua_State*);
template void PushValueConstructor<Rect>(lua_State*);

// The three kinds of box are tried first, because luaL_typename would call them all "userdata". A
// destroyed object can still be named, since its class is kept in the box and not in the object.
std::string ShownType(lua_State* L, int idx)
{
    if (const ObjectBox* box = ToObjectBox(L, idx))
        return fmt::format("{} {}", box->ref.Get() ? "a" : "a destroyed", box->cls->name);
    if (const SharedBox* shared = ToSharedBox(L, idx))
        return fmt::format("a {}", shared->cls->name);
    if (const ValueTypeInfo* type = ValueTypeAt(L, idx))
        return fmt::format("a {}", type->name);
    // Needs its own case, as the general one at the end would read "a no value".
    if (lua_isnone(L, idx))
        return "no value";
    // Tells Lua's two number kinds apart: 3 is "an integer" and 3.0 "a float".
    if (lua_type(L, idx) == LUA_TNUMBER)
        return lua_isinteger(L, idx) ? "an integer" : "a float";
    return fmt::format("a {}", luaL_typename(L, idx));
}

} // namespace qel::lua
