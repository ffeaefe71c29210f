// The functions of the global `native` besides the exported classes: IsNull, hotfix and callbase.
// Installed by LuaEnv; main thread only.
#pragma once

#include <lua.hpp>

namespace qel::lua {

// Sets IsNull, hotfix and callbase in the table at idx.
void InstallNativeFunctions(lua_State* L, int idx);
// Empties every slot the environment of L filled (before it is closed).
void ClearPatches(lua_State* L);

} // namespace qel::lua
