// Value types in Lua (vectors, quaternions, colours, rectangles): a full userdata holding a copy
// of the value, with a metatable per type for its fields and operators. A copy, not a view:
// changing `t.localPosition.x` changes the copy only. Main thread only.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include <lua.hpp>

namespace qel::lua {

struct ValueTypeInfo {
    const char* name;
    // Builds the metatable and the constructor table of the type in L.
    void (*exportInto)(lua_State*);
};

struct ValueBoxHeader {
    static constexpr std::uint32_t Tag = 0x51454c56;
    std::uint32_t tag = Tag;
    const ValueTypeInfo* type;
};

template <class T>
struct ValueBox {
    ValueBoxHeader header;
    T value;
};

// Specialised (ValueTypes.h) for every value type: `static const ValueTypeInfo info`.
template <class T>
struct ValueType;

template <class T>
concept ExportedValue = requires { ValueType<T>::info; };

// The type of the value box at idx, none when the value is not one.
inline const ValueTypeInfo* ValueTypeAt(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) < sizeof(ValueBoxHeader))
        return nullptr;
    auto* header = static_cast<ValueBoxHeader*>(lua_touserdata(L, idx));
    return header->tag == ValueBoxHeader::Tag ? header->type : nullptr;
}

template <ExportedValue T>
T* ToValue(lua_State* L, int idx)
{
    if (ValueTypeAt(L, idx) != &ValueType<T>::info || lua_rawlen(L, idx) != sizeof(ValueBox<T>))
        return nullptr;
    return &static_cast<ValueBox<T>*>(lua_touserdata(L, idx))->value;
}

template <ExportedValue T>
void PushValue(lua_State* L, const T& value)
{
    new (lua_newuserdatauv(L, sizeof(ValueBox<T>), 0)) ValueBox<T>{{ValueBoxHeader::Tag, &ValueType<T>::info}, value};
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &ValueType<T>::info) != LUA_TTABLE) {
        lua_pop(L, 1);
        ValueType<T>::info.exportInto(L);
        lua_rawgetp(L, LUA_REGISTRYINDEX, &ValueType<T>::info);
    }
    lua_setmetatable(L, -2);
}

// "a string", "a destroyed GameObject", "a Vector3": what the value at idx is, for messages.
std::string ShownType(lua_State* L, int idx);

} // namespace qel::lua
