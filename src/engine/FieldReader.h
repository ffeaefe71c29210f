// Reads a field's value from content JSON, chosen by the field's C++ type: one FieldReader
// specialisation per kind of value. A value of the wrong kind throws FieldValueError saying what
// was expected and what was found; the template loader adds the file, object and field to it.
// References and assets are looked up through the FieldContext of the load in progress.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Hex.h"
#include "engine/Math.h"
#include "engine/Reflection.h"

namespace qel::engine {

// Key order is kept so that the first problem in a file is the one reported.
using Json = nlohmann::ordered_json;

class FieldValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What values may refer to while a file loads. Each call throws FieldValueError when it finds
// nothing; it never returns none.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object at a path of names from the file's top, the first name being a root's.
    virtual GameObject& FindObject(std::string_view path) = 0;
    // The first component of object that is of the registered type typeName or derives from it.
    virtual Component& FindComponent(GameObject& object, std::string_view typeName) = 0;
    [[nodiscard]] virtual std::shared_ptr<Asset> LoadAsset(std::string_view location, std::string_view typeName) = 0;
};

// Specialised for every kind of value content can set; other types are not settable.
template <class T>
struct FieldReader;

template <class T>
concept FieldReadable = requires(const Json& value, T& field, FieldContext& context)
{
    FieldReader<T>::Read(value, field, context);
};

template <FieldReadable T>
void ReadField(const Json& value, T& field, FieldContext& context)
{
    FieldReader<T>::Read(value, field, context);
}

namespace detail {

// The value as written, shortened for messages.
inline std::string Shown(const Json& value)
{
    std::string text = value.dump();
    if (text.size() > 60)
        text = text.substr(0, 57) + "...";
    return text;
}

[[noreturn]] inline void Expected(std::string_view what, const Json& got)
{
    throw FieldValueError(fmt::format("expected {}, got {}", what, detail::Shown(got)));
}

// True when value is an object whose keys are all among allowed.
inline bool HasOnlyKeys(const Json& value, std::initializer_list<std::string_view> allowed)
{
    for (auto& item : value.items())
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            return false;
    return true;
}

} // namespace detail

template <>
struct FieldReader<bool> {
    static void Read(const Json& value, bool& field, FieldContext&)
    {
        if (!value.is_boolean())
            detail::Expected("true or false", value);
        field = value.get<bool>();
    }
};

// Character types are text, not numbers, and are not settable.
template <class T>
concept IntegerField = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
    !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

template <IntegerField T>
struct FieldReader<T> {
    static void Read(const Json& value, T& field, FieldContext&)
    {
        if (!value.is_number_integer())
            detail::Expected("an integer", value);
        std::optional<T> fitted =
            value.is_number_unsigned() ? Fit(value.get<std::uint64_t>()) : Fit(value.get<std::int64_t>());
        if (!fitted)
            throw FieldValueError(fmt::format("{} is out of range ({} to {})", value.dump(),
                                              +std::numeric_limits<T>::min(), +std::numeric_limits<T>::max()));
        field = *fitted;
    }

private:
    template <class N>
    static std::optional<T> Fit(N number)
    {
        return std::in_range<T>(number) ? std::optional<T>(static_cast<T>(number)) : std::nullopt;
    }
};

template <std::floating_point T>
struct FieldReader<T> {
    static void Read(const Json& value, T& field, FieldContext&)
    {
        if (!value.is_number())
            detail::Expected("a number", value);
        const double number = value.get<double>();
        if (std::abs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            throw FieldValueError(fmt::format("{} is out of range", value.dump()));
        field = static_cast<T>(number);
    }
};

template <>
struct FieldReader<std::string> {
    static void Read(const Json& value, std::string& field, FieldContext&)
    {
        if (!value.is_string())
            detail::Expected("text", value);
        field = value.get<std::string>();
    }
};

// By enumerator name, or by the number of one of the enumerators.
template <DescribedEnum E>
struct FieldReader<E> {
    static void Read(const Json& value, E& field, FieldContext&)
    {
        std::optional<E> found;
        if (value.is_string())
            found = EnumFromName<E>(value.get_ref<const std::string&>());
        else if (value.is_number_unsigned())
            found = EnumFromNumber<E>(value.get<std::uint64_t>());
        else if (value.is_number_integer())
            found = EnumFromNumber<E>(value.get<std::int64_t>());
        if (!found)
            detail::Expected(fmt::format("one of {} (or its number)", EnumeratorNames<E>()), value);
        field = *found;
    }
};

namespace detail {

// Numbers of an array into the components of a float vector; false when it is not such an array.
template <class Floats>
bool ReadFloats(const Json& value, Floats& out, std::size_t count, FieldContext& context)
{
    if (!value.is_array() || value.size() != count)
        return false;
    try {
        for (std::size_t i = 0; i < count; ++i)
            ReadField(value[i], out[static_cast<glm::length_t>(i)], context);
    } catch (const FieldValueError&) {
        return false;
    }
    return true;
}

} // namespace detail

template <glm::length_t N>
struct FieldReader<glm::vec<N, float, glm::defaultp>> {
    static void Read(const Json& value, glm::vec<N, float, glm::defaultp>& field, FieldContext& context)
    {
        glm::vec<N, float, glm::defaultp> read;
        if (!detail::ReadFloats(value, read, N, context))
            detail::Expected(fmt::format("an array of {} numbers", N), value);
        field = read;
    }
};

// Written [x, y, z, w], taken as written (not normalised).
template <>
struct FieldReader<Quaternion> {
    static void Read(const Json& value, Quaternion& field, FieldContext& context)
    {
        Vector4 xyzw;
        if (!detail::ReadFloats(value, xyzw, 4, context))
            detail::Expected("[x, y, z, w]", value);
        field.x = xyzw.x, field.y = xyzw.y, field.z = xyzw.z, field.w = xyzw.w;
    }
};

// [r, g, b], [r, g, b, a] (0 to 1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldReader<Color> {
    static void Read(const Json& value, Color& field, FieldContext& context)
    {
        std::optional<Color> read =
            value.is_string() ? FromHex(value.get_ref<const std::string&>()) : FromArray(value, context);
        if (!read)
            detail::Expected("[r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"", value);
        field = *read;
    }

private:
    static std::optional<Color> FromArray(const Json& value, FieldContext& context)
    {
        Vector4 rgba{0, 0, 0, 1};
        const std::size_t count = value.is_array() ? value.size() : 0;
        if ((count != 3 && count != 4) || !detail::ReadFloats(value, rgba, count, context))
            return std::nullopt;
        return Color{rgba.r, rgba.g, rgba.b, rgba.a};
    }

    static std::optional<Color> FromHex(std::string_view text)
    {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            return std::nullopt;
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int high = HexDigitValue(text[i * 2 + 1]), low = HexDigitValue(text[i * 2 + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
};

template <FieldReadable T>
struct FieldReader<std::vector<T>> {
    static void Read(const Json& value, std::vector<T>& field, FieldContext& context)
    {
        if (!value.is_array())
            detail::Expected("an array", value);
        std::vector<T> read;
        read.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            T element{};
            try {
                ReadField(value[i], element, context);
            } catch (const FieldValueError& e) {
                throw FieldValueError(fmt::format("element {}: {}", i, e.what()));
            }
            read.push_back(std::move(element));
        }
        field = std::move(read);
    }
};

// {"ref": "Root/Child"} for a scene object, {"ref": "Root/Child", "component": "Type"} for a
// component (the type defaults to the field's own), null for none.
template <class T>
requires std::same_as<T, GameObject> || std::derived_from<T, Component>
struct FieldReader<Ref<T>> {
    static void Read(const Json& value, Ref<T>& field, FieldContext& context)
    {
        if (value.is_null()) {
            field = nullptr;
            return;
        }
        constexpr bool isObject = std::same_as<T, GameObject>;
        const char* shape = isObject ? R"({"ref": "Path"} or null)" : R"({"ref": "Path", "component": "Type"} or null)";
        if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string() ||
            !detail::HasOnlyKeys(value, {"ref", "component"}) ||
            (value.contains("component") && (isObject || !value["component"].is_string())))
            detail::Expected(shape, value);
        GameObject& object = context.FindObject(value["ref"].get_ref<const std::string&>());
        if constexpr (isObject) {
            field = Ref<GameObject>(object);
        } else {
            const std::string_view typeName = value.contains("component")
                ? std::string_view(value["component"].get_ref<const std::string&>())
                : T::TypeName;
            Component& component = context.FindComponent(object, typeName);
            T* typed = dynamic_cast<T*>(&component);
            if (!typed)
                throw FieldValueError(fmt::format("{} is not a {}", component.GetTypeName(), T::TypeName));
            field = Ref<T>(typed);
        }
    }
};

// {"asset": "location"}, or null for none.
template <std::derived_from<Asset> T>
struct FieldReader<std::shared_ptr<T>> {
    static void Read(const Json& value, std::shared_ptr<T>& field, FieldContext& context)
    {
        if (value.is_null()) {
            field.reset();
            return;
        }
        if (!value.is_object() || value.size() != 1 || !value.contains("asset") || !value["asset"].is_string())
            detail::Expected(R"({"asset": "location"} or null)", value);
        const std::string& location = value["asset"].get_ref<const std::string&>();
        std::shared_ptr<Asset> asset = context.LoadAsset(location, T::TypeName);
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed)
            throw FieldValueError(
                fmt::format("asset \"{}\" is a {}, not a {}", location, asset->GetTypeName(), T::TypeName));
        field = std::move(typed);
    }
};

} // namespace qel::engine
