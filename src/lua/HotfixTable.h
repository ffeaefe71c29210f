// The hot-patch slots of the patchable classes by slot name ("__Hotfix0_Add", "_c__Hotfix1_ctor"),
// generated from each class's description and its QEL_HOTFIX_CLASS line, with the trampoline that
// calls a script function in place of each method. Process-wide, main thread only.
#pragma once

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include "lua/Carried.h"
#include "lua/HotfixSlot.h"
#include "lua/LuaBinding.h"

namespace qel::lua {

// The trampoline is stored with its type erased. Dispatch and DispatchCtor cast it back to the
// slot's exact signature, so call and slot must come from the same method or constructor.
struct SlotEntry {
    std::string name;
    hotfix::Slot* slot;
    void (*call)();
};

// Entries point at data that lives for the whole process, the class's constant record and the
// static vector in detail::SlotsOf, so they stay valid when the list grows.
class HotfixList {
public:
    struct Entry {
        const ClassInfo* cls;
        const std::vector<SlotEntry>* slots;
    };

    template <class C>
    void Add();
    // The slots of cls, none when the class carries none.
    const std::vector<SlotEntry>* SlotsOf(const ClassInfo& cls) const;

private:
    std::vector<Entry> entries_;
};

namespace detail {

// Calls the script function of a patch with the native arguments and converts its results back:
// the return value first, then the new values of by-reference arguments in order.
template <class R, class... A>
struct PatchCall {
    // The instance comes in last because its pack is deduced, but it is pushed first, so the
    // script function receives it ahead of the arguments. A static passes none.
    template <class... Pushed>
    static R Run(const hotfix::Patch& patch, const char* owner, const char* method, A... args, const Pushed&... first)
    {
        lua_State* L = static_cast<LuaEnvCore*>(patch.context)->state;
        // LuaEnv::Dispose clears the state pointer before it closes Lua, so a patch called after
        // that throws here instead of using a closed state.
        if (!L)
            throw LuaError("a hot patch outlived its Lua environment");
        StackRestore restore(L);
        constexpr int outs = (0 + ... + (IsOutParameter<A> ? 1 : 0));
        constexpr int results = (std::is_void_v<R> ? 0 : 1) + outs;
        // For an instance method int M(int, int&) with one out parameter, outs is 1, results 2 and
        // arguments 3, so room is reserved for max(2 + 3, 1 + 2) = 5 values.
        constexpr int arguments = static_cast<int>(sizeof...(Pushed) + sizeof...(A));
        // The handler and the function, then the arguments; the results replace them.
        ReserveStackFor<std::max(2 + arguments, 1 + results)>(L, owner, method);
        const int handler = PushTraceback(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, patch.function);
        (PushResult(L, first), ...);
        (PushResult(L, args), ...);
        ProtectedCall(L, static_cast<int>(sizeof...(Pushed) + sizeof...(A)), results, handler);
        // The results replace the function and its arguments, so the first one lies directly above
        // the handler.
        int next = handler + 1;
        if constexpr (std::is_void_v<R>) {
            (AssignOut<A>(L, next, args), ...);
        } else {
            // Read before the out values, because next moves through the results from left to
            // right.
            R result = ReadResult(L, next++);
            (AssignOut<A>(L, next, args), ...);
            return result;
        }
    }

private:
    static R ReadResult(lua_State* L, int idx)
    {
        using D = std::remove_cvref_t<R>;
        if constexpr (std::is_reference_v<R>) {
            // Anything but an object would have to be a reference to a local converted value,
            // dangling on return.
            static_assert(ObjectType<D>, "a patched method may return by reference only an object");
            D* object = Stack<D*>::Get(L, idx);
            // A script may return nil, which a pointer can hold but a reference cannot.
            if (!object)
                throw LuaConversionError(fmt::format("a hot patch returned nil where a {} is required", D::TypeName));
            return *object;
        } else {
            return Stack<D>::Get(L, idx);
        }
    }
    // For a reference parameter, value is the caller's own variable, so the assignment reaches the
    // caller. Other parameters consume no result: with (int, int&, int&) the second and third take
    // consecutive ones.
    template <class Parameter, class Value>
    static void AssignOut(lua_State* L, int& next, Value& value)
    {
        if constexpr (IsOutParameter<Parameter>)
            value = Stack<std::remove_cvref_t<Parameter>>::Get(L, next++);
    }
};

// The trampoline of method D (a member descriptor) of class Owner, whose pointer type is P.
template <class P, class Owner, class D>
struct Trampoline;
template <class R, class C, class... A, class Owner, class D>
struct Trampoline<R (C::*)(A...), Owner, D> {
    // Must match TrampolineOf for the same pointer type, since Dispatch calls it through that
    // type.
    static R Call(const hotfix::Patch& patch, C* self, A... args)
    {
        return PatchCall<R, A...>::Run(patch, Owner::TypeName.data(), D::name, static_cast<A&&>(args)..., self);
    }
};
template <class R, class C, class... A, class Owner, class D>
struct Trampoline<R (C::*)(A...) const, Owner, D> {
    static R Call(const hotfix::Patch& patch, const C* self, A... args)
    {
        return PatchCall<R, A...>::Run(patch, Owner::TypeName.data(), D::name, static_cast<A&&>(args)..., self);
    }
};
template <class R, class... A, class Owner, class D>
struct Trampoline<R (*)(A...), Owner, D> {
    static R Call(const hotfix::Patch& patch, A... args)
    {
        return PatchCall<R, A...>::Run(patch, Owner::TypeName.data(), D::name, static_cast<A&&>(args)...);
    }
};

template <class C, class Signature>
struct CtorTrampoline;
template <class C, class... A>
struct CtorTrampoline<C, void(A...)> {
    // Runs with the object's fields already initialised. The script gets the object first and its
    // return value is not used, so it can change the object but not replace it.
    static void Call(const hotfix::Patch& patch, C* self, A... args)
    {
        PatchCall<void, A...>::Run(patch, C::TypeName.data(), ".ctor", static_cast<A&&>(args)..., self);
    }
};

// The slots of the described methods the binding can carry, numbered per name from 0.
template <class C, unsigned Mods>
void CollectSlots(std::vector<SlotEntry>& slots, std::vector<std::pair<std::string, int>>& counts)
{
    // Without mod_inherited only the class's own members are visited, so inherited methods get no
    // slot here.
    boost::mp11::mp_for_each<boost::describe::describe_members<C, Mods>>([&](auto d) {
        using D = decltype(d);
        // A skipped method takes no number: if the second of three Add overloads is not carried,
        // the others become __Hotfix0_Add and __Hotfix1_Add.
        if constexpr (Carried<D>) {
            int n = 0;
            auto it = std::find_if(counts.begin(), counts.end(), [](const auto& c) { return c.first == D::name; });
            // The stored count is the next free number: the first overload keeps n = 0 and stores
            // 1, the second takes 1 and leaves 2.
            if (it == counts.end())
                counts.emplace_back(D::name, 1);
            else
                n = it->second++;
            using P = std::remove_cv_t<decltype(D::pointer)>;
            // The slot is keyed by the same member pointer that the method's QEL_HOTFIX line
            // tests, so both reach one variable.
            slots.push_back({fmt::format("__Hotfix{}_{}", n, D::name), &hotfix::slotOf<D::pointer>,
                             reinterpret_cast<void (*)()>(&Trampoline<P, C, D>::Call)});
        }
    });
}

template <class C, class... Signatures>
void CollectCtorSlots(std::vector<SlotEntry>& slots, hotfix::Constructors<Signatures...>)
{
    // Numbers follow the order in the QEL_HOTFIX_CLASS line: void(), void(int) gives
    // _c__Hotfix0_ctor and _c__Hotfix1_ctor. Reordering the signatures renames the slots.
    int n = 0;
    ((slots.push_back({fmt::format("_c__Hotfix{}_ctor", n++), &hotfix::ctorSlotOf<C, Signatures>,
                       reinterpret_cast<void (*)()>(&CtorTrampoline<C, Signatures>::Call)})),
     ...);
}

template <class C>
const std::vector<SlotEntry>& SlotsOf()
{
    static const std::vector<SlotEntry> slots = [] {
        namespace bd = boost::describe;
        std::vector<SlotEntry> made;
        // Shared by all six passes, so overloads that differ in access or in being static still
        // get distinct names. Public ones are numbered first; changing a method's access or the
        // order of passes can renumber its overloads.
        std::vector<std::pair<std::string, int>> counts;
        CollectSlots<C, bd::mod_public | bd::mod_function>(made, counts);
        CollectSlots<C, bd::mod_public | bd::mod_static | bd::mod_function>(made, counts);
        CollectSlots<C, bd::mod_protected | bd::mod_function>(made, counts);
        CollectSlots<C, bd::mod_protected | bd::mod_static | bd::mod_function>(made, counts);
        CollectSlots<C, bd::mod_private | bd::mod_function>(made, counts);
        CollectSlots<C, bd::mod_private | bd::mod_static | bd::mod_function>(made, counts);
        CollectCtorSlots<C>(made, typename C::HotfixConstructors{});
        return made;
    }();
    return slots;
}

} // namespace detail

template <class C>
void HotfixList::Add()
{
    // A class without its own line would inherit HotfixSelf from a patchable base, and with it the
    // base's constructor signatures; the comparison catches that.
    static_assert(std::is_same_v<typename C::HotfixSelf, C>, "the class needs its QEL_HOTFIX_CLASS line");
    entries_.push_back({&ClassOf<C>(), &detail::SlotsOf<C>()});
}

} // namespace qel::lua
