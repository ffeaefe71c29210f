/*
 * Turns engine objects into Lua userdata and keeps one userdata per object. PushObject looks in a
 * weak cache by instance id and, on a miss, picks the most specific registered class that fits,
 * builds the box and caches it. Class metatables are made on first use and kept in the registry
 * under the ClassInfo's address.
 */
#include "lua/ObjectBox.h"

#include <typeindex>
#include <unordered_map>

#include <fmt/format.h>

#include "lua/LuaError.h"
#include "lua/ValueBox.h"
#include "lua/WeakCache.h"

namespace qel::lua {
namespace {

// Registry key of the weak table from instance id to userdata. Instance ids are never reused,
// so a new object at a freed address never meets an old userdata.
const char objectCacheKey = 0;

std::unordered_map<std::type_index, const ClassInfo*>& DynamicClasses()
{
    static std::unordered_map<std::type_index, const ClassInfo*> classes;
    return classes;
}

} // namespace

const ClassInfo* FindDynamicClass(const std::type_info& type)
{
    auto it = DynamicClasses().find(type);
    return it == DynamicClasses().end() ? nullptr : it->second;
}

// Keeps the address of info, which must outlive the map. A second registration of the same type
// changes nothing, as emplace keeps the first.
void RegisterDynamicClass(const std::type_info& type, const ClassInfo& info)
{
    DynamicClasses().emplace(type, &info);
}

void PushClassMetatable(lua_State* L, const ClassInfo& cls)
{
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &cls) == LUA_TTABLE)
        return;
    lua_pop(L, 1);
    // exportInto has to store the metatable under this same key and leave the stack level, as the
    // next line fetches it from there.
    cls.exportInto(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &cls);
}

void PushObject(lua_State* L, engine::Object* object, const ClassInfo& staticClass)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    PushWeakCache(L, &objectCacheKey);
    const auto id = static_cast<lua_Integer>(object->GetInstanceID());
    if (lua_rawgeti(L, -1, id) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    const ClassInfo* dynamicClass = FindDynamicClass(typeid(*object));
    // The dynamic class is used only if it is registered and derives from staticClass; otherwise
    // the box is typed by staticClass.
    const ClassInfo& cls = dynamicClass && dynamicClass->IsA(staticClass) ? *dynamicClass : staticClass;
    new (lua_newuserdatauv(L, sizeof(ObjectBox), 0)) ObjectBox{ObjectBox::Tag, &cls, engine::Ref<engine::Object>(object)};
    PushClassMetatable(L, cls);
    lua_setmetatable(L, -2);
    // rawseti consumes this copy, so the userdata itself remains as the result once the cache
    // table below it is removed.
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, id);
    lua_remove(L, -2);
}

void ThrowDestroyed(const ClassInfo& cls, const char* member)
{
    throw LuaConversionError(fmt::format("{}.{}: the {} has been destroyed", cls.name, member, cls.name));
}

void ThrowNotInstance(lua_State* L, int idx, const ClassInfo& want, const char* member)
{
    throw LuaConversionError(fmt::format("{}.{}: expected a {} as self, got {}", want.name, member, want.name, ShownType(L, idx)));
}

} // namespace qel::lua
