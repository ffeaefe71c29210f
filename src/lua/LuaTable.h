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
    [[gnu::always_inline]] T Get(const char* key) const
    {
        lua_State* L = State();
        const int type = PushField(L, key);
        return Converted<T>(L, type, key);
    }
    template <class T>
    T Get(const std::string& key) const
    {
        return Get<T>(key.c_str());
    }

    // The field key, read as Get reads it, handed to read(L, index of the value) on L's stack,
    // for a caller that reuses storage of its own rather than taking a new T.
    template <class F>
    void Read(const char* key, F&& read) const
    {
        lua_State* L = State();
        PushField(L, key);
        try {
            read(L, lua_gettop(L));
        } catch (const LuaConversionError& e) {
            lua_pop(L, 2);
            throw LuaConversionError(std::string("field '") + key + "': " + e.what());
        } catch (...) {
            lua_pop(L, 2);
            throw;
        }
        lua_pop(L, 2);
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
    // Pushes the table and the field's value; returns the value's type. Inlined, as a read is
    // mostly this and the conversion.
    [[gnu::always_inline]] int PushField(lua_State* L, const char* key) const
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
        // Without a metatable no metamethod can run. With one, an __index function may raise,
        // which lua_getfield would do unprotected, through native frames: hence the one query.
        if (!lua_getmetatable(L, -1)) [[likely]]
            return lua_getfield(L, -1, key);
        return PushFieldOfMetatabled(L, key);
    }
    // Table and its metatable at the top; leaves the table and the value, or pops both and throws.
    [[gnu::noinline]] static int PushFieldOfMetatabled(lua_State* L, const char* key);
    // Converts the value at the top and pops it with the table below it.
    template <class T>
    [[gnu::always_inline]] static T Converted(lua_State* L, int type, const char* key)
    {
        try {
            T value = [&] {
                if constexpr (requires { Stack<T>::Get(L, -1, type); })
                    return Stack<T>::Get(L, -1, type); // the type is known: not asked again
                else
                    return Stack<T>::Get(L, -1);
            }();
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
