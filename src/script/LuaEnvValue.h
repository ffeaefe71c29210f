// How scripts see a Lua environment (LuaLoader.LuaEnv): as its global table, and only from inside
// that environment; a script of another environment, or any script once it is disposed, sees nil.
// A script value converts back (a hot patch's result) only when it is the global table of one of
// LuaLoader's environments. Main thread only.
#pragma once

#include "lua/LuaEnv.h"
#include "lua/LuaStack.h"

namespace qel::lua {

template <>
struct Stack<LuaEnv*> {
    static void Push(lua_State* L, const LuaEnv* env);
    static bool Is(lua_State* L, int idx);
    static LuaEnv* Get(lua_State* L, int idx);
};

} // namespace qel::lua
