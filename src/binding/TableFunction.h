// Taking a function of a bound table, as every binding that calls the table back does: a value
// that holds nothing gives none quietly; a value that is not a function gives none and is logged
// with the object and the key. Fetching by name honours the metatable and, when the name holds
// nothing, leaves the held function as it was. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "binding/BindValue.h"
#include "lua/LuaEnv.h"

namespace qel {

namespace engine {
class GameObject;
}

// The function value holds, read from key of owner's table.
lua::LuaFunction FunctionOf(const engine::GameObject& owner, std::string_view key, const BindValue& value);

// Nothing happens when table is none or name holds nothing.
void FetchTableFunction(const lua::LuaTable& table, const std::string& name, const engine::GameObject& owner,
                        lua::LuaFunction& into);

} // namespace qel
