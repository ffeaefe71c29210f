// A Lua table held by native code, with typed reads and writes of its fields. Reads honour the
// table's metatable (__index), as a script's read would; a field the table holds is read directly.
// A field of the wrong kind throws LuaConversionError naming the field. Main thread only.
#pragma once

#include <string>

#include "lua/LuaBinding.h"

namespace qel::lua {

class LuaTable : public LuaRef {
public:
    static constexpr int LuaType = LUA_TTABLE;
    static constexpr const char* LuaTypeName = "a table";

    LuaTable() = default;
    explicit LuaTable(lua_State* L) : LuaRef(L) {}

    // The field key converted to T; a missing field reads as nil (use std::optional<T> for that).
    template <class T>
    T Get(const char* key) const
    {
        lua_State* L = State();
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
        // A field the table holds is the value whatever its metatable says; only a missing one
        // asks __index, which may raise, and so under protection.
        lua_pushstring(L, key);
        if (lua_rawget(L, -2) == LUA_TNIL && lua_getmetatable(L, -2)) [[unlikely]] {
            lua_pop(L, 2);
            ReadThroughMetatable(L, key);
        }
        return Converted<T>(L, key);
    }
    template <class T>
    T Get(const std::string& key) const
    {
        return Get<T>(key.c_str());
    }

    // Sets the field (through __newindex when the metatable has one).
    template <class T>
    void Set(const char* key, const T& value) const
    {
        lua_State* L = State();
        StackRestore restore(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
        PushResult(L, value);
        WriteField(L, key);
    }

    // Calls the function in field name as a method (the table first), as `t:name(args)` would.
    template <class R = void, class... A>
    R CallMethod(const char* name, const A&... args) const
    {
        LuaFunction method = Get<LuaFunction>(name);
        return method.Call<R>(*this, args...);
    }

private:
    // Converts the value at the top and pops it with the table below it.
    template <class T>
    static T Converted(lua_State* L, const char* key)
    {
        try {
            T value = Stack<T>::Get(L, -1);
            lua_pop(L, 2);
            return value;
        } catch (const LuaConversionError& e) {
            lua_pop(L, 2);
            throw LuaConversionError(std::string("field '") + key + "': " + e.what());
        }
    }
    // Table at the top; leaves it and the value, or pops it and throws. Protected: __index may raise.
    static void ReadThroughMetatable(lua_State* L, const char* key);
    // Table and value at the top; protected.
    static void WriteField(lua_State* L, const char* key);
};

} // namespace qel::lua
