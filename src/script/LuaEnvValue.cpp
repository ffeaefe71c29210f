/*
 * Carries an environment across the script boundary as its global table, which is matched by
 * identity and then traced to its owner through LuaLoader.
 */
#include "script/LuaEnvValue.h"

#include "script/LuaLoader.h"

namespace qel::lua {
namespace {

bool IsOwnGlobals(lua_State* L, int idx)
{
    // The push shifts indexes counted from the top, so idx must not be negative. Raw equality
    // keeps a script's __eq out of the decision.
    lua_pushglobaltable(L);
    const bool same = lua_rawequal(L, idx, -1) != 0;
    lua_pop(L, 1);
    return same;
}

} // namespace

void Stack<LuaEnv*>::Push(lua_State* L, const LuaEnv* env)
{
    if (env && !env->IsDisposed() && env->State() == LuaEnvCore::Of(L).state)
        lua_pushglobaltable(L);
    else
        lua_pushnil(L);
}

bool Stack<LuaEnv*>::Is(lua_State* L, int idx)
{
    return lua_isnil(L, idx) || (IsOwnGlobals(L, idx) && LuaLoader::EnvironmentOf(L));
}

LuaEnv* Stack<LuaEnv*>::Get(lua_State* L, int idx)
{
    if (lua_isnil(L, idx))
        return nullptr;
    LuaEnv* env = IsOwnGlobals(L, idx) ? LuaLoader::EnvironmentOf(L) : nullptr;
    if (!env)
        ThrowExpected(L, idx, "the global table of the script host's environment");
    return env;
}

} // namespace qel::lua
