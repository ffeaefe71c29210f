// Turns a script function into an argument-free handler of the event bus. The handler's identity
// is the function itself in its environment, so the same function handed over again (to
// unregister it) makes an equal handler. The handler keeps the function alive while the bus holds
// it; once the environment is disposed, calling it does nothing. Main thread only.
#pragma once

#include "lua/LuaBinding.h"
#include "script/EventHandler.h"

namespace qel {

EventHandler<> ScriptHandler(lua::LuaFunction function);

} // namespace qel
