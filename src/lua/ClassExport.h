// The export of a class to Lua, generated from its one description (QEL_CLASS): every described
// method becomes one compile-time lua_CFunction; get_X/set_X pairs are seen as the property X;
// fields read and write the member; static members live on the class table. Main thread only.
#pragma once

#include <string_view>
#include <type_traits>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "lua/Carried.h"
#include "lua/ClassMembers.h"
#include "lua/LuaFunction.h"
#include "lua/LuaGuard.h"
#include "lua/LuaStack.h"

namespace qel::lua {
namespace detail {

// Splits a member's pointer type into result and parameters, so that Call can convert the Lua
// arguments and Matches can test them. Pointers to data fall to this primary template.
template <class P>
struct FunctionTraits {
    static constexpr bool IsFunction = false;
};
template <class R, class K, class... A>
struct FunctionTraits<R (K::*)(A...)> {
    static constexpr bool IsFunction = true;
    static constexpr int Arity = sizeof...(A);
    // C is the class being exported and D the member's descriptor, a constant, so each method gets
    // its own plain C function without upvalues. The object is at stack index 1, hence arguments
    // from 2.
    template <class C, class D>
    static int Call(lua_State* L)
    {
        C* self = SelfOf<C>(L, 1, D::name);
        return CallNative<R, A...>(L, 2, C::TypeName.data(), D::name,
                                   [self](auto&&... a) -> decltype(auto) { return (self->*D::pointer)(std::forward<decltype(a)>(a)...); });
    }
    static bool Matches(lua_State* L) { return ArgsMatch<A...>(L, 2); }
};
// Inherits Arity and Matches; the Call below hides the inherited one to hold the object as const.
template <class R, class K, class... A>
struct FunctionTraits<R (K::*)(A...) const> : FunctionTraits<R (K::*)(A...)> {
    template <class C, class D>
    static int Call(lua_State* L)
    {
        const C* self = SelfOf<C>(L, 1, D::name);
        return CallNative<R, A...>(L, 2, C::TypeName.data(), D::name,
                                   [self](auto&&... a) -> decltype(auto) { return (self->*D::pointer)(std::forward<decltype(a)>(a)...); });
    }
};
// noexcept is part of a function's type, so without these specialisations such a method would
// match the primary template, which has no Call.
template <class R, class K, class... A>
struct FunctionTraits<R (K::*)(A...) noexcept> : FunctionTraits<R (K::*)(A...)> {};
template <class R, class K, class... A>
struct FunctionTraits<R (K::*)(A...) const noexcept> : FunctionTraits<R (K::*)(A...) const> {};
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    static constexpr bool IsFunction = true;
    static constexpr int Arity = sizeof...(A);
    // Arguments from first on: 1 from the class table's members, 2 for a constructor call.
    template <class C, class D, int First = 1>
    static int Call(lua_State* L)
    {
        return CallNative<R, A...>(L, First, C::TypeName.data(), D::name,
                                   [](auto&&... a) -> decltype(auto) { return D::pointer(std::forward<decltype(a)>(a)...); });
    }
    // Tests from index 1, where the arguments of a call through the class table begin, whatever
    // First a Call is given.
    static bool Matches(lua_State* L) { return ArgsMatch<A...>(L, 1); }
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};

template <class C, class D>
struct Field {
    using Type = std::remove_cvref_t<decltype(std::declval<C&>().*D::pointer)>;
    // The expression yields an lvalue reference, and is_const is false for a reference, so the
    // reference has to come off first or a const field would count as writable.
    static constexpr bool Writable = !std::is_const_v<std::remove_reference_t<decltype(std::declval<C&>().*D::pointer)>>;
    static int Get(lua_State* L)
    {
        PushResult(L, SelfOf<C>(L, 1, D::name)->*D::pointer);
        return 1;
    }
    static int Set(lua_State* L)
    {
        C* self = SelfOf<C>(L, 1, D::name);
        // The value is at 2, not 3, because InstanceNewIndex removes the key before calling:
        // object, key, value becomes object, value.
        self->*D::pointer = ArgAt<Type>(L, 2, C::TypeName.data(), D::name);
        return 0;
    }
};

template <class C, class D>
struct StaticField {
    using Type = std::remove_cv_t<std::remove_pointer_t<decltype(D::pointer)>>;
    static constexpr bool Writable = !std::is_const_v<std::remove_pointer_t<decltype(D::pointer)>>;
    static int Get(lua_State* L)
    {
        PushResult(L, *D::pointer);
        return 1;
    }
    // Expects the value at index 1: StaticNewIndex has already removed the class table and the
    // key.
    static int Set(lua_State* L)
    {
        *D::pointer = ArgAt<Type>(L, 1, C::TypeName.data(), D::name);
        return 0;
    }
};

inline bool HasPrefix(const char* name, std::string_view prefix)
{
    return std::string_view(name).starts_with(prefix);
}

// Adds the members of C described with access mods to group, those the binding can carry.
template <class C, unsigned Access>
void CollectMembers(MemberGroup& group)
{
    namespace bd = boost::describe;
    const char* owner = C::TypeName.data();
    // Without mod_inherited this visits C's own members only; BuildClass copies in what the bases
    // have.
    boost::mp11::mp_for_each<bd::describe_members<C, Access | bd::mod_function>>([&](auto d) {
        using D = decltype(d);
        // The check is made at compile time, so Call is never instantiated for a signature the
        // binding cannot convert.
        if constexpr (Carried<D>) {
            using Traits = FunctionTraits<std::remove_cv_t<decltype(D::pointer)>>;
            lua_CFunction call = &LuaErrorOnThrow<&Traits::template Call<C, D>>;
            // Overloads of one name share a set and stay in description order, which matters
            // because DispatchOverload calls the first candidate that matches. The reference from
            // MethodSet is used at once, as adding another set may move it.
            group.MethodSet(group.methods, owner, D::name).candidates.push_back({call, &Traits::Matches});
            // The arity test keeps indexed accessors out: get_Size() also becomes the property
            // Size, while get_Item(int) remains a method only. The + 4 skips the four characters
            // of the prefix.
            if (HasPrefix(D::name, "get_") && Traits::Arity == 0)
                group.getters.push_back({D::name + 4, call});
            if (HasPrefix(D::name, "set_") && Traits::Arity == 1)
                group.setters.push_back({D::name + 4, call});
        }
    });
    boost::mp11::mp_for_each<bd::describe_members<C, Access | bd::mod_static | bd::mod_function>>([&](auto d) {
        using D = decltype(d);
        if constexpr (Carried<D>) {
            using Traits = FunctionTraits<std::remove_cv_t<decltype(D::pointer)>>;
            lua_CFunction call = &LuaErrorOnThrow<&Traits::template Call<C, D>>;
            group.MethodSet(group.statics, owner, D::name).candidates.push_back({call, &Traits::Matches});
            if (HasPrefix(D::name, "get_") && Traits::Arity == 0)
                group.staticGetters.push_back({D::name + 4, call});
            if (HasPrefix(D::name, "set_") && Traits::Arity == 1)
                group.staticSetters.push_back({D::name + 4, call});
        }
    });
    // Fields come after the methods, and PushNamed lets a later entry replace an earlier one of
    // the same name, so a field X wins over a property made from get_X.
    boost::mp11::mp_for_each<bd::describe_members<C, Access>>([&](auto d) {
        if constexpr (Carried<decltype(d)>) {
            using F = Field<C, decltype(d)>;
            group.getters.push_back({decltype(d)::name, &LuaErrorOnThrow<&F::Get>});
            // A const field gets a getter alone, so assigning to it from Lua ends in the error of
            // InstanceNewIndex.
            if constexpr (F::Writable)
                group.setters.push_back({decltype(d)::name, &LuaErrorOnThrow<&F::Set>});
        }
    });
    boost::mp11::mp_for_each<bd::describe_members<C, Access | bd::mod_static>>([&](auto d) {
        if constexpr (Carried<decltype(d)>) {
            using F = StaticField<C, decltype(d)>;
            group.staticGetters.push_back({decltype(d)::name, &LuaErrorOnThrow<&F::Get>});
            if constexpr (F::Writable)
                group.staticSetters.push_back({decltype(d)::name, &LuaErrorOnThrow<&F::Set>});
        }
    });
}

template <class C>
const ClassMembers& MembersOf()
{
    // Built once per class and kept for the life of the process. PushSets gives Lua raw pointers
    // to the overload sets in here, so they must not move or change after the export.
    static const ClassMembers members = [] {
        namespace bd = boost::describe;
        ClassMembers made;
        CollectMembers<C, bd::mod_public>(made.open);
        // Kept apart from the open members: BuildClass stores this group under __hidden, and
        // scripts reach it only once OpenHiddenMembers merges it.
        CollectMembers<C, bd::mod_protected | bd::mod_private>(made.hidden);
        return made;
    }();
    return members;
}

} // namespace detail

template <class C>
void ExportClass(lua_State* L)
{
    const ClassInfo& cls = ClassOf<C>();
    // The address of the ClassInfo is the registry key under which BuildClass stores the
    // metatable. A table there means the class is done, so a base shared by two classes is not
    // rebuilt and repeated calls do nothing.
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &cls) == LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    // Bases go first because BuildClass reads their finished tables to copy the members this class
    // lacks.
    for (const ClassInfo* base : cls.bases)
        base->exportInto(L);
    BuildClass(L, cls, detail::MembersOf<C>());
}

} // namespace qel::lua
