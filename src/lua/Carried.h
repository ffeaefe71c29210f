// Which described members the binding can carry: methods whose parameters and result it converts,
// fields of a type it converts both ways. The class export and the hot-patch table pass over the
// rest, so a class may describe members for its templates (a sprite list, say) that scripts then
// do not see. Compile-time only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "lua/LuaStack.h"

namespace qel::lua {

template <class T>
struct CarriedValue : std::bool_constant<Pushable<T> && Gettable<T>> {};
template <class T>
struct CarriedValue<std::vector<T>> : CarriedValue<T> {};
template <class T, std::size_t N>
struct CarriedValue<std::array<T, N>> : CarriedValue<T> {};
template <class T>
struct CarriedValue<std::optional<T>> : CarriedValue<T> {};

template <class A>
constexpr bool CarriedParameter = IsObjectReference<A> || CarriedValue<std::remove_cvref_t<A>>::value;

template <class R>
constexpr bool CarriedResult = [] {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<R> || ObjectType<D>)
        return true;
    else if constexpr (std::is_pointer_v<D> && ObjectType<std::remove_cv_t<std::remove_pointer_t<D>>>)
        return true;
    else
        return CarriedValue<D>::value;
}();

template <class R, class... A>
struct CarriedValue<std::function<R(A...)>> : std::bool_constant<CarriedResult<R> && (CarriedParameter<A> && ...)> {};

template <class P>
struct CarriedFunction : std::false_type {};
template <class R, class K, class... A>
struct CarriedFunction<R (K::*)(A...)> : std::bool_constant<CarriedResult<R> && (CarriedParameter<A> && ...)> {};
template <class R, class K, class... A>
struct CarriedFunction<R (K::*)(A...) const> : CarriedFunction<R (K::*)(A...)> {};
template <class R, class K, class... A>
struct CarriedFunction<R (K::*)(A...) noexcept> : CarriedFunction<R (K::*)(A...)> {};
template <class R, class K, class... A>
struct CarriedFunction<R (K::*)(A...) const noexcept> : CarriedFunction<R (K::*)(A...)> {};
template <class R, class... A>
struct CarriedFunction<R (*)(A...)> : std::bool_constant<CarriedResult<R> && (CarriedParameter<A> && ...)> {};
template <class R, class... A>
struct CarriedFunction<R (*)(A...) noexcept> : CarriedFunction<R (*)(A...)> {};

template <class P>
struct FieldType;
template <class T, class C>
struct FieldType<T C::*> {
    using type = std::remove_cv_t<T>;
};

// A described member D (a Boost.Describe descriptor): a method or a field, static or not.
template <class D>
constexpr bool Carried = [] {
    using P = std::remove_cv_t<decltype(D::pointer)>;
    if constexpr (std::is_member_function_pointer_v<P> || std::is_function_v<std::remove_pointer_t<P>>)
        return CarriedFunction<P>::value;
    else if constexpr (std::is_member_object_pointer_v<P>)
        return CarriedValue<typename FieldType<P>::type>::value;
    else
        return CarriedValue<std::remove_cv_t<std::remove_pointer_t<P>>>::value;
}();

} // namespace qel::lua
