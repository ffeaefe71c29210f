// A field name kept as a Lua string in the registry, so that a binding's read of its field does
// not hash and intern the name again on every pass: the kept string is pushed and the table
// looked up by it. The kept string follows the name: when the name has changed, or the string
// belongs to an earlier environment, a new one is made. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "lua/LuaEnv.h"

namespace qel {

class BindValue;

class FieldKey {
public:
    // Reads table[name] over into, as LuaTable::Read would: a field the table holds is read
    // directly, a missing one through the table's metatable.
    void Read(const lua::LuaTable& table, const std::string& name, BindValue& into);

    // Lets the kept string go.
    void Release() { key_.Release(); }

private:
    // Pushes the kept string for name, made anew when it no longer spells name in L's environment.
    void Push(lua_State* L, std::string_view name);

    lua::LuaRef key_;
    // The kept string's bytes, owned by Lua; looked at only while key_ holds the string.
    std::string_view spelled_;
};

} // namespace qel
