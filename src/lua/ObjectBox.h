// How a native object lives in Lua: one full userdata per object, cached so that the same object
// is always the same Lua value, holding a Ref that turns into none when the object is destroyed.
// The environment owns the userdata; the object is owned by the engine as always. Main thread only.
#pragma once

#include <concepts>
#include <cstdint>

#include <lua.hpp>

#include "engine/Object.h"
#include "lua/ClassInfo.h"

namespace qel::lua {

struct ObjectBox {
    static constexpr std::uint32_t Tag = 0x51454c4f;
    std::uint32_t tag = Tag;
    const ClassInfo* cls;
    engine::Ref<engine::Object> ref;
};

// The box at idx, null when the value is not a native object.
// Two interpreter calls: only a full userdata has both a box's length and a block (a light
// userdata has no length, a string or a table no block).
inline ObjectBox* ToObjectBox(lua_State* L, int idx)
{
    if (lua_rawlen(L, idx) != sizeof(ObjectBox))
        return nullptr;
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, idx));
    return box && box->tag == ObjectBox::Tag ? box : nullptr;
}

// Pushes the object's one userdata (nil for null), typed by its dynamic class when that class is
// exported, else by staticClass.
void PushObject(lua_State* L, engine::Object* object, const ClassInfo& staticClass);

// Pushes the metatable of cls in L, building the class there first if needed.
void PushClassMetatable(lua_State* L, const ClassInfo& cls);

// "Transform.SetParent: the GameObject has been destroyed" and the like.
[[noreturn]] void ThrowDestroyed(const ClassInfo& cls, const char* member);
[[noreturn]] void ThrowNotInstance(lua_State* L, int idx, const ClassInfo& want, const char* member);

// The instance at idx for a member of C named member; throws naming both when it is not one.
template <class C>
    requires std::derived_from<C, engine::Object>
C* SelfOf(lua_State* L, int idx, const char* member)
{
    const ClassInfo& want = StaticClassOf<C>();
    ObjectBox* box = ToObjectBox(L, idx);
    if (!box || (box->cls != &want && !box->cls->IsA(want))) [[unlikely]]
        ThrowNotInstance(L, idx, want, member);
    engine::Object* object = box->ref.Get();
    if (!object) [[unlikely]]
        ThrowDestroyed(*box->cls, member);
    return static_cast<C*>(object);
}

} // namespace qel::lua
