// Fetching a function of a bound table by name, as every binding that calls the table back does:
// the metatable is honoured; a name that holds nothing leaves the held function as it was; a value
// that is not a function is logged with the object and the name, and drops it. Main thread only.
#pragma once

#include <string>

#include "lua/LuaEnv.h"

namespace qel {

namespace engine {
class GameObject;
}

// Nothing happens when table is none.
void FetchTableFunction(const lua::LuaTable& table, const std::string& name, const engine::GameObject& owner,
                        lua::LuaFunction& into);

} // namespace qel
