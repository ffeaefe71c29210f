// The Lua function a control binding calls when the learner changes its control: taken from a
// value read from the bound table, or fetched by name from the table. A value that holds nothing
// gives none quietly; a value that is not a function gives none with an error naming the object
// and the key. Main thread only.
#pragma once

#include <string_view>

#include "binding/BindValue.h"
#include "engine/Component.h"
#include "lua/LuaEnv.h"

namespace qel {

lua::LuaFunction CalleeOf(const engine::Component& binding, std::string_view key, const BindValue& value);
lua::LuaFunction FetchCallee(const engine::Component& binding, const lua::LuaTable& table, const std::string& name);

} // namespace qel
