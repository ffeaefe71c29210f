// The function a bound table holds under a key, for the components that call one back outside the
// passes (timers, per-frame calls): a second reference of their own, or none when the table is
// unbound or the key holds no function. Main thread only.
#pragma once

#include <string>

#include "lua/LuaEnv.h"

namespace qel {

lua::LuaFunction TableFunction(const lua::LuaTable& table, const std::string& key);

} // namespace qel
