// What a drag-into-slots binding fetched for one of its entries: the entry's Lua function, or
// none. Held by the binding beside its entries and released with it. Main thread only.
#pragma once

#include "lua/LuaEnv.h"

namespace qel {

struct DragConfigPri {
    lua::LuaFunction CallLuaFunc;
};

} // namespace qel
