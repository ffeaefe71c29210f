// A handler of the event bus as a value: it knows its shape (zero to three argument types), its
// target and the method it calls there, so a handler made afresh for the same method and target
// equals the one registered earlier. Made by Handler(target, &Type::Method), Handler(&Function),
// or Keyed(identity, call) for handlers whose identity comes from outside C++ (script functions).
// Main thread only, like the bus.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "engine/Object.h"

namespace qel {

namespace detail {

template <class T>
struct EventArgOf {
    using type = T;
};
template <std::size_t N>
struct EventArgOf<char[N]> {
    using type = std::string;
};
template <std::size_t N>
struct EventArgOf<const char[N]> {
    using type = std::string;
};
template <>
struct EventArgOf<const char*> {
    using type = std::string;
};
template <>
struct EventArgOf<char*> {
    using type = std::string;
};

} // namespace detail

// The type an argument travels as on the bus: its plain type, with text literals as std::string,
// so that raising "Cam" reaches a handler taking text.
template <class T>
using EventArg = typename detail::EventArgOf<std::remove_cvref_t<T>>::type;

// Who hands the identity out (a Lua environment, say) and what it names there (a function).
// Two keyed handlers of one shape are equal exactly when their identities are.
struct HandlerIdentity {
    const void* owner = nullptr;
    const void* value = nullptr;
    bool operator==(const HandlerIdentity&) const = default;
};

namespace detail {

class HandlerBase {
public:
    virtual ~HandlerBase() = default;
    // Same shape and argument types, same method (or function, or identity) on the same target.
    virtual bool Equals(const HandlerBase& other) const = 0;
};

// A handler of shape (A...); a raise of another shape does not see it.
template <class... A>
class Callable : public HandlerBase {
public:
    virtual void Invoke(const A&... args) const = 0;
};

// Parameters are taken by value or by const reference: a handler cannot change the raised values.
template <class P>
constexpr bool IsEventParameter = !std::is_rvalue_reference_v<P> &&
                                  (!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>) &&
                                  !std::is_pointer_v<std::remove_cvref_t<P>> && !std::is_array_v<std::remove_cvref_t<P>>;

template <class C, class... P>
class MemberCall final : public Callable<EventArg<P>...> {
public:
    using Method = void (C::*)(P...);

    MemberCall(C& target, Method method) : target_(target), method_(method) {}

    void Invoke(const EventArg<P>&... args) const override
    {
        C* target = target_.Get();
        if (!target)
            throw engine::DestroyedObjectError(fmt::format(
                "an event handler of a {} was called after its object was destroyed; it must unregister in its tear-down",
                C::TypeName));
        (target->*method_)(args...);
    }

    bool Equals(const HandlerBase& other) const override
    {
        auto* same = dynamic_cast<const MemberCall*>(&other);
        return same && same->method_ == method_ && same->target_.RawSlot() == target_.RawSlot();
    }

private:
    // A checked handle: a target destroyed without unregistering fails loudly when raised.
    engine::Ref<C> target_;
    Method method_;
};

template <class... P>
class FunctionCall final : public Callable<EventArg<P>...> {
public:
    using Function = void (*)(P...);

    explicit FunctionCall(Function function) : function_(function) {}

    void Invoke(const EventArg<P>&... args) const override { function_(args...); }

    bool Equals(const HandlerBase& other) const override
    {
        auto* same = dynamic_cast<const FunctionCall*>(&other);
        return same && same->function_ == function_;
    }

private:
    Function function_;
};

template <class... A>
class KeyedCall final : public Callable<A...> {
public:
    KeyedCall(HandlerIdentity identity, std::function<void(const A&...)> call)
        : identity_(identity), call_(std::move(call))
    {
    }

    void Invoke(const A&... args) const override { call_(args...); }

    bool Equals(const HandlerBase& other) const override
    {
        auto* same = dynamic_cast<const KeyedCall*>(&other);
        return same && same->identity_ == identity_;
    }

private:
    HandlerIdentity identity_;
    std::function<void(const A&...)> call_;
};

} // namespace detail

template <class... A>
class EventHandler {
    static_assert(sizeof...(A) <= 3, "event handlers take zero to three arguments");
    static_assert((std::is_same_v<A, EventArg<A>> && ...), "a handler's shape lists plain argument types");

public:
    explicit EventHandler(std::shared_ptr<const detail::Callable<A...>> call) : call_(std::move(call)) {}

    void operator()(const A&... args) const { call_->Invoke(args...); }
    bool operator==(const EventHandler& other) const { return call_->Equals(*other.call_); }

    const std::shared_ptr<const detail::Callable<A...>>& Call() const { return call_; }

private:
    std::shared_ptr<const detail::Callable<A...>> call_;
};

// A handler calling method on target, which must be a scene object or component. The method may be
// inherited: Handler(*this, &Base::Method) names the same handler wherever it is made.
template <class T, class C, class... P>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<engine::Object, C>
EventHandler<EventArg<P>...> Handler(T& target, void (C::*method)(P...))
{
    static_assert((detail::IsEventParameter<P> && ...),
                  "event handlers take their arguments by value or by const reference, text as std::string");
    return EventHandler<EventArg<P>...>(std::make_shared<const detail::MemberCall<C, P...>>(target, method));
}

template <class... P>
EventHandler<EventArg<P>...> Handler(void (*function)(P...))
{
    static_assert((detail::IsEventParameter<P> && ...),
                  "event handlers take their arguments by value or by const reference, text as std::string");
    return EventHandler<EventArg<P>...>(std::make_shared<const detail::FunctionCall<P...>>(function));
}

// A handler of shape (A...) whose equality is its identity alone: the script host makes one per
// script function, with an identity that is the same for the same function however often it is
// handed over, so that a script can unregister what it registered.
template <class... A>
EventHandler<A...> Keyed(HandlerIdentity identity, std::type_identity_t<std::function<void(const A&...)>> call)
{
    return EventHandler<A...>(std::make_shared<const detail::KeyedCall<A...>>(identity, std::move(call)));
}

} // namespace qel
