#include "lua/SharedBox.h"

#include "lua/WeakCache.h"

namespace qel::lua {
namespace {

// Registry key of the weak table from object address to userdata. An entry goes when its userdata
// is collected, before the userdata lets the object go, so a reused address never meets a stale one.
const char sharedCacheKey = 0;

} // namespace

bool PushCachedShared(lua_State* L, const void* address, const ClassInfo& cls)
{
    PushWeakCache(L, &sharedCacheKey);
    lua_rawgetp(L, -1, address);
    const SharedBox* box = ToSharedBox(L, -1);
    if (box && box->cls->IsA(cls)) {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 2);
    return false;
}

void CacheShared(lua_State* L, const void* address)
{
    PushWeakCache(L, &sharedCacheKey);
    lua_pushvalue(L, -2);
    lua_rawsetp(L, -2, address);
    lua_pop(L, 1);
}

} // namespace qel::lua
