// A native handle on a Lua value (a table or a function) kept in the environment's registry.
// Move-only; the environment owns the value. Releasing is deferred to the environment's next tick;
// once the environment is disposed, releasing does nothing. Main thread only.
#pragma once

#include <memory>

#include <lua.hpp>

#include "lua/LuaEnvCore.h"

namespace qel::lua {

class LuaRef {
public:
    LuaRef() = default;
    // Takes the value at the top of L's stack (popping it) into the registry.
    explicit LuaRef(lua_State* L);
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef&& other) noexcept;
    LuaRef(const LuaRef&) = delete;
    LuaRef& operator=(const LuaRef&) = delete;
    ~LuaRef() { Release(); }

    // Gives the value back to the environment; nothing when empty or after disposal.
    void Release();
    // Holds a value and its environment still exists.
    bool IsValid() const { return core_ && core_->state && ref_ != LUA_NOREF; }
    explicit operator bool() const { return IsValid(); }

    // Pushes the value on the environment's main stack and returns that state. Throws LuaError
    // when the reference is empty or its environment has been disposed.
    lua_State* Push() const
    {
        lua_State* L = State();
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
        return L;
    }
    // The environment's main state; throws LuaError as Push does.
    lua_State* State() const
    {
        if (!core_ || ref_ == LUA_NOREF || !core_->state) [[unlikely]]
            ThrowUnusable();
        return core_->state;
    }

protected:
    [[noreturn]] void ThrowUnusable() const;

    std::shared_ptr<LuaEnvCore> core_;
    int ref_ = LUA_NOREF;
};

} // namespace qel::lua
