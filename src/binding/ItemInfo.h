// One element shown by a bound item list: the element's table (a reference of its own), the child
// showing it and the element's 0-based position in the array.
#pragma once

#include "engine/Transform.h"
#include "lua/LuaEnv.h"

namespace qel {

struct ItemInfo {
    lua::LuaTable item;
    engine::Ref<engine::Transform> transform;
    int index = 0;
};

} // namespace qel
