// How a shared native object (held by std::shared_ptr, described by QEL_CLASS, not an engine
// Object) lives in Lua: one full userdata per object, cached by address so that the same object is
// always the same Lua value, holding a shared_ptr that keeps the object alive until the userdata
// is collected. The environment owns the userdata; it shares the object. Main thread only.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <new>

#include <boost/describe.hpp>
#include <fmt/format.h>
#include <boost/mp11/algorithm.hpp>
#include <lua.hpp>

#include "lua/ClassInfo.h"
#include "lua/LuaError.h"
#include "lua/ObjectBox.h"

namespace qel::lua {

// A described class whose instances are shared by shared_ptr rather than owned by the engine.
template <class T>
concept SharedClass = !std::derived_from<T, engine::Object> && !std::is_const_v<T> &&
                      boost::describe::has_describe_members<T>::value && requires { T::TypeName; };

struct SharedBox {
    static constexpr std::uint32_t Tag = 0x51454c53;
    std::uint32_t tag = Tag;
    const ClassInfo* cls;
    // The object as a cls; owner keeps it alive.
    void* object;
    std::shared_ptr<void> owner;
    // The object as the class target, one of cls's bases or cls itself; none when it is neither.
    void* (*upcast)(void* object, const ClassInfo& target);
};

// The box at idx, null when the value is not a shared object.
// Two interpreter calls, as for ToObjectBox.
inline SharedBox* ToSharedBox(lua_State* L, int idx)
{
    if (lua_rawlen(L, idx) != sizeof(SharedBox))
        return nullptr;
    auto* box = static_cast<SharedBox*>(lua_touserdata(L, idx));
    return box && box->tag == SharedBox::Tag ? box : nullptr;
}

// Pushes the cached userdata of the object at address when it is a cls; false (nothing pushed) otherwise.
bool PushCachedShared(lua_State* L, const void* address, const ClassInfo& cls);
// Remembers the userdata at the top as the one of the object at address.
void CacheShared(lua_State* L, const void* address);

template <class D>
void* UpcastShared(void* object, const ClassInfo& target)
{
    if (&StaticClassOf<D>() == &target)
        return object;
    void* found = nullptr;
    boost::mp11::mp_for_each<boost::describe::describe_bases<D, boost::describe::mod_public>>([&](auto base) {
        using Base = typename decltype(base)::type;
        if constexpr (boost::describe::has_describe_members<Base>::value)
            if (!found)
                found = UpcastShared<Base>(static_cast<Base*>(static_cast<D*>(object)), target);
    });
    return found;
}

// Pushes the object's one userdata (nil for none), typed by T.
template <SharedClass T>
void PushShared(lua_State* L, const std::shared_ptr<T>& shared)
{
    if (!shared) {
        lua_pushnil(L);
        return;
    }
    const ClassInfo& cls = ClassOf<T>();
    void* object = shared.get();
    if (PushCachedShared(L, object, cls))
        return;
    new (lua_newuserdatauv(L, sizeof(SharedBox), 0)) SharedBox{SharedBox::Tag, &cls, object, shared, &UpcastShared<T>};
    PushClassMetatable(L, cls);
    lua_setmetatable(L, -2);
    CacheShared(L, object);
}

// Pushes an object known by reference: its cached userdata, else one sharing it through
// enable_shared_from_this; throws when it is neither (a script must not keep an unowned object).
template <SharedClass T>
void PushSharedReference(lua_State* L, T* object)
{
    if (PushCachedShared(L, object, ClassOf<T>()))
        return;
    if constexpr (requires { object->weak_from_this(); }) {
        if (auto shared = object->weak_from_this().lock()) {
            PushShared(L, std::static_pointer_cast<T>(shared));
            return;
        }
    }
    throw LuaError(fmt::format("a {} that no shared_ptr holds cannot be handed to a script", T::TypeName));
}

// The shared object at idx as a T, null when it is not one.
template <SharedClass T>
T* SharedAt(lua_State* L, int idx)
{
    const SharedBox* box = ToSharedBox(L, idx);
    const ClassInfo& want = StaticClassOf<T>();
    if (!box)
        return nullptr;
    if (box->cls == &want) [[likely]]
        return static_cast<T*>(box->object);
    return box->cls->IsA(want) ? static_cast<T*>(box->upcast(box->object, want)) : nullptr;
}

// The shared object at idx as a T, sharing its ownership; empty when it is not one.
template <SharedClass T>
std::shared_ptr<T> SharedPtrAt(lua_State* L, int idx)
{
    T* object = SharedAt<T>(L, idx);
    return object ? std::shared_ptr<T>(ToSharedBox(L, idx)->owner, object) : nullptr;
}

// The instance at idx for a member of C named member; throws naming both when it is not one.
template <class C>
    requires SharedClass<C>
C* SelfOf(lua_State* L, int idx, const char* member)
{
    C* self = SharedAt<C>(L, idx);
    if (!self) [[unlikely]]
        ThrowNotInstance(L, idx, ClassOf<C>(), member);
    return self;
}

} // namespace qel::lua
