// Which component types animation events can call, and the calls themselves: an event names a
// method, and every component on the animated object whose class is registered here and
// describes a public method of that name (in its QEL_CLASS) gets it called. The method may take
// nothing, the event's text (std::string), its number (float or double), its integer, or the
// whole AnimationEvent. Subsystems register their component types at start-up; main thread only.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/media/AnimationEvent.h"

namespace qel::engine {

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

// Calls method with what the event offers for its parameter; false when its parameters are
// none of the kinds an event can pass.
template <class T, class F>
bool CallWithEvent(T& object, F method, const AnimationEvent& event)
{
    using Shape = MethodShape<F>;
    if constexpr (Shape::arity == 0) {
        (object.*method)();
        return true;
    } else if constexpr (Shape::arity == 1) {
        using P = std::remove_cvref_t<std::tuple_element_t<0, typename Shape::Args>>;
        if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
            (object.*method)(event.stringParameter);
        else if constexpr (std::is_same_v<P, AnimationEvent>)
            (object.*method)(event);
        else if constexpr (std::is_floating_point_v<P>)
            (object.*method)(static_cast<P>(event.floatParameter));
        else if constexpr (std::is_integral_v<P> && !std::is_same_v<P, bool>)
            (object.*method)(static_cast<P>(event.intParameter));
        else
            return false;
        return true;
    } else {
        return false;
    }
}

template <class T>
bool CallNamed(Component& component, const AnimationEvent& event)
{
    using Methods = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_function |
                                                             boost::describe::mod_inherited>;
    bool called = false;
    boost::mp11::mp_for_each<Methods>([&](auto method) {
        if (!called && event.functionName == method.name)
            called = CallWithEvent(static_cast<T&>(component), method.pointer, event);
    });
    return called;
}

} // namespace detail

class EventReceivers {
public:
    // Registering a class again does nothing. Only the exact class registered is called.
    template <class T>
    void Register()
    {
        static_assert(std::is_base_of_v<Component, T>, "animation events call components");
        callers_.emplace(std::type_index(typeid(T)), &detail::CallNamed<T>);
    }

    // Calls event.functionName on the components of object; returns how many were called and
    // logs an error naming the method and the object when none was.
    int Send(GameObject& object, const AnimationEvent& event) const;

    static EventReceivers& Default();

private:
    std::unordered_map<std::type_index, bool (*)(Component&, const AnimationEvent&)> callers_;
};

} // namespace qel::engine
