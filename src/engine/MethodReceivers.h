// The component classes whose methods content may call by name, and the calls themselves: an
// animation clip event and a UI event's scene listener name a method, and a component whose class
// is registered here and describes a public method of that name (in its QEL_CLASS) gets it called
// with what the caller offers (MethodArguments). Only the exact class registered counts; its
// described methods include its bases'. MethodReceivers::Default() is the player's, the receivers
// of TypeRegistry::Default(): subsystems register their component types there at start-up, and a
// registry of a test's own fills its own receivers. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/Component.h"
#include "engine/MethodArguments.h"
#include "engine/Task.h"

namespace qel::engine {

// What became of a call by name (or would, for a check).
enum class MethodLookup {
    UnregisteredClass, // the component's class is not registered
    NoSuchMethod,      // it describes no public method of that name
    WrongParameters,   // it does, but what is offered fits none of them
    Callable,
};

namespace detail {

template <class F>
struct MethodShape {
    static constexpr int arity = -1;
};
template <class C, class R, class... A>
struct MethodShape<R (C::*)(A...)> {
    using Args = std::tuple<A...>;
    static constexpr int arity = sizeof...(A);
};
template <class C, class R, class... A>
struct MethodShape<R (C::*)(A...) const> : MethodShape<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MethodShape<R (C::*)(A...) noexcept> : MethodShape<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MethodShape<R (C::*)(A...) const noexcept> : MethodShape<R (C::*)(A...)> {};

template <class R>
constexpr bool IsTask = false;
template <class T>
constexpr bool IsTask<Task<T>> = true;

// Calls method on object: a caller by name does not wait, so a task it starts runs on detached.
template <class T, class F, class... V>
void CallDetached(T* object, F method, V&&... values)
{
    using R = decltype((object->*method)(std::forward<V>(values)...));
    if constexpr (IsTask<R>)
        (object->*method)(std::forward<V>(values)...).Detach();
    else
        (object->*method)(std::forward<V>(values)...);
}

// Calls method on object (when not null) with a copy of value, moved into an rvalue parameter.
template <class Param, class T, class F, class V>
void CallWithCopy(T* object, F method, V value)
{
    if (!object)
        return;
    if constexpr (std::is_rvalue_reference_v<Param>)
        CallDetached(object, method, std::move(value));
    else
        CallDetached(object, method, value);
}

// Whether method takes what arguments offers; calls it when object is not null.
template <class T, class F>
bool TryCall(T* object, F method, const MethodArguments& arguments)
{
    using Shape = MethodShape<F>;
    if constexpr (Shape::arity == 0) {
        if (arguments.none && object)
            CallDetached(object, method);
        return arguments.none;
    } else if constexpr (Shape::arity == 1) {
        using Param = std::tuple_element_t<0, typename Shape::Args>;
        using P = std::remove_cvref_t<Param>;
        if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
            if (!arguments.text)
                return false;
            CallWithCopy<Param>(object, method, P(*arguments.text));
        } else if constexpr (std::is_same_v<P, bool>) {
            if (!arguments.flag)
                return false;
            CallWithCopy<Param>(object, method, *arguments.flag);
        } else if constexpr (std::is_floating_point_v<P>) {
            if (!arguments.number)
                return false;
            CallWithCopy<Param>(object, method, static_cast<P>(*arguments.number));
        } else if constexpr (std::is_integral_v<P>) {
            if (!arguments.integer)
                return false;
            CallWithCopy<Param>(object, method, static_cast<P>(*arguments.integer));
        } else if constexpr (std::is_rvalue_reference_v<Param>) {
            return false; // the caller's value is not to be moved from
        } else {
            // Another class: by reference to the offered value; a mutable reference does not
            // take a const one.
            constexpr bool mutates =
                std::is_lvalue_reference_v<Param> && !std::is_const_v<std::remove_reference_t<Param>>;
            if (!arguments.objectType || *arguments.objectType != typeid(P) || (mutates && arguments.objectIsConst))
                return false;
            if (object)
                CallDetached(object, method, *static_cast<P*>(arguments.object));
        }
        return true;
    } else {
        return false;
    }
}

template <class T>
MethodLookup CallDescribed(Component* component, std::string_view name, const MethodArguments& arguments)
{
    using Methods = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_function |
                                                             boost::describe::mod_inherited>;
    MethodLookup found = MethodLookup::NoSuchMethod;
    boost::mp11::mp_for_each<Methods>([&](auto method) {
        if (found == MethodLookup::Callable || name != method.name)
            return;
        found = TryCall(static_cast<T*>(component), method.pointer, arguments) ? MethodLookup::Callable
                                                                                  : MethodLookup::WrongParameters;
    });
    return found;
}

} // namespace detail

class MethodReceivers {
public:
    // Registering a class again does nothing.
    template <class T>
    void Register()
    {
        static_assert(std::is_base_of_v<Component, T>, "methods are called on components");
        callers_.emplace(std::type_index(typeid(T)), &detail::CallDescribed<T>);
    }

    // Whether method of component's class takes what arguments offers; calls nothing.
    MethodLookup Find(const Component& component, std::string_view method, const MethodArguments& arguments) const;
    // Calls it when it is Callable; returns what Find says.
    MethodLookup Call(Component& component, std::string_view method, const MethodArguments& arguments) const;

    static MethodReceivers& Default();

private:
    // With a component, calls; with null, only checks.
    using Caller = MethodLookup (*)(Component*, std::string_view, const MethodArguments&);

    const Caller* CallerOf(const Component& component) const;

    std::unordered_map<std::type_index, Caller> callers_;
};

} // namespace qel::engine
