// EndPoint as a script value: `native.EndPoint("127.0.0.1", 9000)` resolves an address and a port;
// the value reads `Address` and `Port`, prints as "127.0.0.1:9000" and compares by value. A copy,
// like every script value type. Used by the net export only; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "lua/LuaGuard.h"
#include "lua/LuaBinding.h"
#include "net/EndPoint.h"

namespace qel::lua {

// Ties EndPoint to its script name and to ExportInto, which builds the metatable that the
// functions below serve. Each function a script can reach is registered through LuaErrorOnThrow,
// so it may throw C++ exceptions.
template <>
struct ValueType<EndPoint> {
    static void ExportInto(lua_State* L);
    static inline const ValueTypeInfo info{"EndPoint", &ExportInto};

    // A value of another type throws before the pointer is dereferenced, so Index and ToString
    // need no null test of their own.
    static EndPoint& Checked(lua_State* L, int idx)
    {
        EndPoint* point = ToValue<EndPoint>(L, idx);
        if (!point)
            ThrowExpected(L, idx, "an EndPoint");
        return *point;
    }
    static int Index(lua_State* L)
    {
        const EndPoint& point = Checked(L, 1);
        // Only a real string is read, because lua_tostring would convert a number key in place. A
        // key of another type matches neither field and ends in the error, which then names its
        // type.
        const std::string_view key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
        if (key == "Address")
            Stack<std::string>::Push(L, point.Address());
        else if (key == "Port")
            lua_pushinteger(L, point.Port());
        else
            throw LuaConversionError(fmt::format("EndPoint has no field '{}'", lua_type(L, 2) == LUA_TSTRING ? key : luaL_typename(L, 2)));
        return 1;
    }
    static int Equal(lua_State* L)
    {
        const EndPoint* a = ToValue<EndPoint>(L, 1);
        const EndPoint* b = ToValue<EndPoint>(L, 2);
        // An operand that is no EndPoint compares as unequal instead of raising an error, which is
        // why Checked is not used here.
        lua_pushboolean(L, a && b && *a == *b);
        return 1;
    }
    static int ToString(lua_State* L)
    {
        Stack<std::string>::Push(L, Checked(L, 1).ToString());
        return 1;
    }
    static int Construct(lua_State* L)
    {
        const std::string host = ArgAt<std::string>(L, 1, "EndPoint", "new");
        const auto port = ArgAt<std::uint16_t>(L, 2, "EndPoint", "new");
        PushValue(L, EndPoint::Resolve(host, port));
        return 1;
    }
};

inline void ValueType<EndPoint>::ExportInto(lua_State* L)
{
    lua_createtable(L, 0, 5);
    const std::pair<const char*, lua_CFunction> functions[] = {{"__index", &LuaErrorOnThrow<&Index>},
                                                               {"__eq", &LuaErrorOnThrow<&Equal>},
                                                               {"__tostring", &LuaErrorOnThrow<&ToString>}};
    for (const auto& [name, function] : functions) {
        lua_pushcfunction(L, function);
        lua_setfield(L, -2, name);
    }
    lua_pushliteral(L, "EndPoint");
    lua_setfield(L, -2, "__name");
    // Pops the finished metatable into the registry under the address of info. That member is
    // inline, so every translation unit uses the same key.
    lua_rawsetp(L, LUA_REGISTRYINDEX, &info);
}

// Pushes a plain function, not a callable table, so the host is argument 1 with no self before it.
template <>
inline void PushValueConstructor<EndPoint>(lua_State* L)
{
    lua_pushcfunction(L, &LuaErrorOnThrow<&ValueType<EndPoint>::Construct>);
}

} // namespace qel::lua
