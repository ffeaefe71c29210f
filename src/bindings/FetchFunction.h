// Reads one function of a bound table into a component's own reference, as the pointer bindings
// fetch theirs: nothing happens without a table or when the key holds nothing; a function
// replaces what the reference held; any other value is logged, naming the object and the key,
// and empties the reference. Main thread only.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "lua/LuaEnv.h"

namespace qel {

void FetchFunction(const lua::LuaTable& table, const std::string& key, lua::LuaFunction& into,
                   const engine::GameObject& owner);

} // namespace qel
