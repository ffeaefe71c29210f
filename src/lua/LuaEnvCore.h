// The part of a Lua environment that outlives it: references and hot-patch slots hold it, and it
// tells them whether the environment still exists. The LuaEnv owns the state; this only points at
// it and is cleared on disposal. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "lua/HotfixSlot.h"

namespace qel::lua {

struct LuaEnvCore : std::enable_shared_from_this<LuaEnvCore> {
    using Loader = std::function<std::optional<std::string>(std::string_view moduleName)>;

    // Null once the environment is disposed.
    lua_State* state = nullptr;
    // Registry references released since the last tick.
    std::vector<int> pendingReleases;
    std::vector<Loader> loaders;
    // The slots this environment filled, with what it filled them with.
    std::map<hotfix::Slot*, std::unique_ptr<hotfix::Patch>> patches;

    // The core of the environment that L (or a coroutine of it) belongs to.
    static LuaEnvCore& Of(lua_State* L) { return **static_cast<LuaEnvCore**>(lua_getextraspace(L)); }
};

} // namespace qel::lua
