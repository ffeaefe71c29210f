// Lets a small struct described with QEL_CLASS (a record of settings held in a component's
// field, often as an array) be set from content and copied with templates: content writes it as
// a JSON object of its public fields by name, an unknown field is an error naming it, and a
// copied template's records have their references remapped to the copies. A struct opts in by
// declaring `using IsValueRecord = void;`. Main thread only.
#pragma once

#include <utility>

#include <fmt/format.h>

#include "engine/TypeRegistry.h"

namespace qel {

template <class T>
concept ValueRecord = requires { typename T::IsValueRecord; };

} // namespace qel

namespace qel::engine {

template <::qel::ValueRecord T>
struct FieldReader<T> {
    static void Read(const Json& value, T& field, FieldContext& context)
    {
        if (!value.is_object())
            detail::Expected(fmt::format("an object of {} fields", T::TypeName), value);
        T read{};
        for (const auto& item : value.items()) {
            bool known = false;
            try {
                known = SetDescribedField(read, item.key(), item.value(), context);
            } catch (const FieldValueError& e) {
                throw FieldValueError(fmt::format("{}: {}", item.key(), e.what()));
            }
            if (!known)
                throw FieldValueError(fmt::format("{} has no field \"{}\"", T::TypeName, item.key()));
        }
        field = std::move(read);
    }
};

template <::qel::ValueRecord T>
struct FieldCopier<T> {
    static T Copy(const T& value, const ObjectRemap& remap)
    {
        T copy = value;
        CopyDescribedFields(value, copy, remap);
        return copy;
    }
};

} // namespace qel::engine
