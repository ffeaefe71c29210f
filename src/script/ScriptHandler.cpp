#include "script/ScriptHandler.h"

#include <memory>
#include <utility>

namespace qel {

EventHandler<> ScriptHandler(lua::LuaFunction function)
{
    lua_State* L = function.Push();
    // The function value's address is stable while it lives, and the handler keeps it alive.
    const HandlerIdentity identity{&lua::LuaEnvCore::Of(L), lua_topointer(L, -1)};
    lua_pop(L, 1);
    auto held = std::make_shared<const lua::LuaFunction>(std::move(function));
    return Keyed<>(identity, [held] {
        // A script of a disposed environment has nothing left to run.
        if (held->IsValid())
            held->Call();
    });
}

} // namespace qel
