// What a call of a method by name offers the method it names: the method may take nothing (when
// allowed) or one parameter that one of the offered values fits. Built by the caller (an
// animation event, a UI event's scene listener) for one call, or with kinds only (no values) to
// check beforehand whether a method fits. A plain value; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace qel::engine {

struct MethodArguments {
    // Whether a method without parameters may be called.
    bool none = true;
    // For a std::string or std::string_view parameter.
    std::optional<std::string> text;
    // For a float or double parameter.
    std::optional<double> number;
    // For an integer parameter other than bool.
    std::optional<std::int64_t> integer;
    // For a bool parameter.
    std::optional<bool> flag;
    // A value of any other class, passed by reference to a parameter of exactly that class;
    // null while only checking.
    const std::type_info* objectType = nullptr;
    void* object = nullptr;
    bool objectIsConst = false;

    // Offers one value by its kind. With value null only the kind is offered (plain kinds get
    // their default value): enough to check which methods fit.
    template <class T>
    void Offer(T* value)
    {
        using V = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<V, bool>) {
            flag = value && *value;
        } else if constexpr (std::is_floating_point_v<V>) {
            number = value ? static_cast<double>(*value) : 0.0;
        } else if constexpr (std::is_integral_v<V>) {
            integer = value ? static_cast<std::int64_t>(*value) : 0;
            number = static_cast<double>(*integer);
        } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
            text = value ? std::string(*value) : std::string();
        } else {
            objectType = &typeid(V);
            object = const_cast<V*>(value);
            objectIsConst = std::is_const_v<T>;
        }
    }
};

} // namespace qel::engine
