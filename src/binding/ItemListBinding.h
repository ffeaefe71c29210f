// What a root's item pass (QelBindingRoot::UpdateItem) offers an element table to: a binding that
// shows a Lua array and refreshes the entry showing that very table. A binding component derives
// from it beside its value kind. Main thread only.
#pragma once

#include "lua/LuaEnv.h"

namespace qel {

class ItemListBinding {
public:
    virtual void UpdateItem(const lua::LuaTable& item) = 0;

protected:
    ~ItemListBinding() = default;
};

} // namespace qel
