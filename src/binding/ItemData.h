// One element of a bound grid: the cell showing it (none while off screen) with the cell's item
// root, the element's table (a reference of its own), its 0-based position in the array and the
// cell's position in the grid's content.
#pragma once

#include "binding/QelItemRoot.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "lua/LuaEnv.h"

namespace qel {

struct ItemData {
    engine::Ref<engine::GameObject> obj;
    lua::LuaTable tab;
    engine::Ref<QelItemRoot> root;
    int index = 0;
    engine::Vector3 pos{0, 0, 0};
};

} // namespace qel
