// The contract of the content's global table `Main`, seen from native code: each function is
// called as a method of the table (the table first). A function the table lacks fails with
// "no such function <Name>"; a script error comes back as a LuaError with the script's message.
// Held by LuaLoader; main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lua/LuaTable.h"
#include "script/LuaCallbacks.h"

namespace qel {

class IMain {
public:
    explicit IMain(lua::LuaTable table) : table_(std::move(table)) {}

    // args: the process's command-line arguments, a sequence from args[1] (the program).
    void Init(const std::vector<std::string>& args) const { Call("Init", args); }
    void StartHotRenewal(const LuaCallback& callback) const { Call("StartHotRenewal", callback); }
    void Start() const { Call("Start"); }
    void Restart() const { Call("Restart"); }
    void SetModule(int value) const { Call("SetModule", value); }

    const lua::LuaTable& Table() const { return table_; }

private:
    template <class... A>
    void Call(const char* name, const A&... args) const
    {
        FunctionNamed(name).Call(table_, args...);
    }
    lua::LuaFunction FunctionNamed(const char* name) const;

    lua::LuaTable table_;
};

} // namespace qel

namespace qel::lua {

// Main as scripts see it (LuaLoader.LuaMain): its table, from inside its own environment only
// (elsewhere nil). A table converts into a Main.
template <>
struct Stack<std::shared_ptr<const IMain>> {
    static void Push(lua_State* L, const std::shared_ptr<const IMain>& main);
    static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || lua_type(L, idx) == LUA_TTABLE; }
    static std::shared_ptr<const IMain> Get(lua_State* L, int idx);
};

} // namespace qel::lua
