// Gives a field's value as JSON in the form content writes it in a template, chosen by the
// field's C++ type: one FieldWriter specialisation per kind of value, the mirror of FieldReader.
// A check of the scene compares what it expects with what a field holds through these. Values
// that a template may write in more than one way (an enumerator by name or number, a colour as an
// array or in hex) are given in one of them; NormalField turns any accepted form into that one.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/FieldReader.h"
#include "engine/GameObject.h"

namespace qel::engine {

// Specialised for every kind of value a check can read; fields of other types cannot be read.
template <class T>
struct FieldWriter;

template <class T>
concept FieldWritable = requires(const T& field) {
    { FieldWriter<T>::Write(field) } -> std::same_as<Json>;
};

template <FieldWritable T>
Json WriteField(const T& field)
{
    return FieldWriter<T>::Write(field);
}

// value, a form content may write for a field of type T, in the one form WriteField gives, so
// that two values mean the same when they are equal. Read as the field would read it (throwing
// FieldValueError as that does), unless the kind says how to take it without reading.
template <FieldWritable T>
Json NormalField(const Json& value, FieldContext& context)
{
    if constexpr (requires { FieldWriter<T>::Normal(value, context); }) {
        return FieldWriter<T>::Normal(value, context);
    } else {
        T read{};
        ReadField(value, read, context);
        return WriteField(read);
    }
}

template <>
struct FieldWriter<bool> {
    static Json Write(bool field) { return field; }
};

template <IntegerField T>
struct FieldWriter<T> {
    static Json Write(T field) { return field; }
};

// The shortest decimal that reads back as the same float, so that a float holding 0.1 equals the
// 0.1 written in a check. A value that is not finite is not a JSON number: "nan", "inf", "-inf".
template <std::floating_point T>
struct FieldWriter<T> {
    static Json Write(T field)
    {
        if (!std::isfinite(field))
            return fmt::format("{}", field);
        char digits[64];
        const auto end = std::to_chars(digits, digits + sizeof digits, field).ptr;
        double shortest = 0;
        std::from_chars(digits, end, shortest);
        return shortest;
    }
};

template <>
struct FieldWriter<std::string> {
    static Json Write(const std::string& field) { return field; }
};

// By enumerator name; a value no enumerator has (a mix of flags) by its number.
template <DescribedEnum E>
struct FieldWriter<E> {
    static Json Write(E field)
    {
        std::optional<std::string_view> name;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
            if (!name && e.value == field)
                name = e.name;
        });
        if (name)
            return std::string(*name);
        return static_cast<std::underlying_type_t<E>>(field);
    }
};

namespace detail {

template <class Floats>
Json WriteFloats(const Floats& floats, glm::length_t count)
{
    Json array = Json::array();
    for (glm::length_t i = 0; i < count; ++i)
        array.push_back(WriteField(floats[i]));
    return array;
}

} // namespace detail

template <glm::length_t N>
struct FieldWriter<glm::vec<N, float, glm::defaultp>> {
    static Json Write(const glm::vec<N, float, glm::defaultp>& field) { return detail::WriteFloats(field, N); }
};

template <>
struct FieldWriter<Quaternion> {
    static Json Write(const Quaternion& field) { return detail::WriteFloats(Vector4{field.x, field.y, field.z, field.w}, 4); }
};

// [r, g, b, a].
template <>
struct FieldWriter<Color> {
    static Json Write(const Color& field) { return detail::WriteFloats(Vector4{field.r, field.g, field.b, field.a}, 4); }
};

template <FieldWritable T>
struct FieldWriter<std::vector<T>> {
    static Json Write(const std::vector<T>& field)
    {
        Json array = Json::array();
        for (const T& element : field)
            array.push_back(WriteField(element));
        return array;
    }
    static Json Normal(const Json& value, FieldContext& context)
    {
        if (!value.is_array())
            detail::Expected("an array", value);
        Json array = Json::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            try {
                array.push_back(NormalField<T>(value[i], context));
            } catch (const FieldValueError& e) {
                throw FieldValueError(fmt::format("element {}: {}", i, e.what()));
            }
        }
        return array;
    }
};

// {"ref": "Root/Child"} for a scene object, {"ref": "Root/Child", "component": "Type"} for a
// component (its own type), null for none or for one destroyed. The path is the object's in its
// scene now, from its root down.
template <class T>
    requires std::same_as<T, GameObject> || std::derived_from<T, Component>
struct FieldWriter<Ref<T>> {
    static Json Write(const Ref<T>& field)
    {
        const T* target = field.Get();
        if (!target)
            return nullptr;
        if constexpr (std::same_as<T, GameObject>)
            return Json{{"ref", target->GetPath()}};
        else
            return Json{{"ref", target->get_gameObject().GetPath()}, {"component", std::string(target->GetTypeName())}};
    }
};

// {"asset": "name"}, by the asset's own name, or null for none. A check compares the names, so
// an expected asset is taken as written, not loaded.
template <std::derived_from<Asset> T>
struct FieldWriter<std::shared_ptr<T>> {
    static Json Write(const std::shared_ptr<T>& field)
    {
        if (!field)
            return nullptr;
        return Json{{"asset", field->get_name()}};
    }
    static Json Normal(const Json& value, FieldContext&)
    {
        if (!value.is_null() &&
            (!value.is_object() || value.size() != 1 || !value.contains("asset") || !value["asset"].is_string()))
            detail::Expected(R"({"asset": "name"} or null)", value);
        return value;
    }
};

} // namespace qel::engine
