// A plain value record that content writes inside a component's field, as a JSON object whose
// keys are the record's public fields ({"MessageName": "Beep", "Volume": 0.5}). A record opts in
// with `static constexpr bool IsFieldRecord = true;` beside its QEL_CLASS. An unknown key, or a
// value of the wrong kind, throws FieldValueError naming the key. Compile-time helpers only.
#pragma once

#include <string>

#include <fmt/format.h>

#include "engine/FieldReader.h"
#include "engine/Reflection.h"

namespace qel::engine {

template <class T>
concept FieldRecord = requires { requires T::IsFieldRecord; } && boost::describe::has_describe_members<T>::value;

template <FieldRecord T>
struct FieldReader<T> {
    static void Read(const Json& value, T& record, FieldContext& context)
    {
        if (!value.is_object())
            detail::Expected("an object", value);
        T read{};
        for (const auto& [key, field] : value.items()) {
            bool found = false;
            ForEachField<T>([&](std::string_view name, auto pointer) {
                if (found || name != key)
                    return;
                found = true;
                try {
                    ReadField(field, read.*pointer, context);
                } catch (const FieldValueError& e) {
                    throw FieldValueError(fmt::format("{}: {}", key, e.what()));
                }
            });
            if (!found)
                throw FieldValueError(fmt::format("{} has no field \"{}\"", T::TypeName, key));
        }
        record = std::move(read);
    }
};

} // namespace qel::engine
