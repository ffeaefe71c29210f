// A plain value record that content writes inside a component's field (often an array of them),
// as a JSON object whose keys are the record's public fields ({"MessageName": "Beep", "Volume":
// 0.5}), and that is copied with its template, its references aimed at the copies. A record opts
// in with `static constexpr bool IsFieldRecord = true;` beside its QEL_CLASS. An unknown key, or a
// value of the wrong kind, throws FieldValueError naming the key. A check reads a record back as
// the same object. Compile-time helpers only.
#pragma once

#include <utility>

#include <fmt/format.h>

#include "engine/TypeRegistry.h"

namespace qel::engine {

template <class T>
concept FieldRecord = requires { requires T::IsFieldRecord; } && boost::describe::has_describe_members<T>::value;

template <FieldRecord T>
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

// An object of every public field, as the record is written.
template <FieldRecord T>
struct FieldWriter<T> {
    static Json Write(const T& field)
    {
        Json object = Json::object();
        ForEachField<T>([&](std::string_view name, auto pointer) {
            using Member = detail::FieldOf<decltype(field.*pointer)>;
            if constexpr (FieldWritable<Member>)
                object[std::string(name)] = WriteField(field.*pointer);
            else
                throw FieldValueError(fmt::format("{}.{} cannot be read", T::TypeName, name));
        });
        return object;
    }
};

template <FieldRecord T>
struct FieldCopier<T> {
    static T Copy(const T& value, const ObjectRemap& remap)
    {
        T copy = value;
        CopyDescribedFields(value, copy, remap);
        return copy;
    }
};

} // namespace qel::engine
