/*
 * Ties each handle to one registry slot number, which moves hand over and release merely queues on
 * the shared core, calling no Lua.
 */
#include "lua/LuaRef.h"

#include <utility>

#include "lua/LuaError.h"

namespace qel::lua {

LuaRef::LuaRef(lua_State* L) : core_(LuaEnvCore::Of(L).shared_from_this()), ref_(luaL_ref(L, LUA_REGISTRYINDEX)) {}

// Leaving LUA_NOREF behind keeps the source's destructor from queuing the same slot twice.
LuaRef::LuaRef(LuaRef&& other) noexcept : core_(std::move(other.core_)), ref_(std::exchange(other.ref_, LUA_NOREF)) {}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept
{
    if (this != &other) {
        Release();
        core_ = std::move(other.core_);
        ref_ = std::exchange(other.ref_, LUA_NOREF);
    }
    return *this;
}

void LuaRef::Release()
{
    if (IsValid())
        core_->pendingReleases.push_back(ref_);
    ref_ = LUA_NOREF;
    core_.reset();
}

void LuaRef::ThrowUnusable() const
{
    // Emptiness is ruled out first, so only a null state remains below.
    if (!core_ || ref_ == LUA_NOREF)
        throw LuaError("the Lua reference is empty");
    throw LuaError("the Lua environment of this reference has been disposed");
}

} // namespace qel::lua
