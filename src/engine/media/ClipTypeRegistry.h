// The clip types a timeline document may name, by the name in their QEL_CLASS, and how a clip's
// "fields" object becomes an instance: each key sets the public field of that name, read as the
// template loader reads component fields (assets by {"asset": "location"}; no object references).
// ClipTypeRegistry::Default() is the player's registry; subsystems register their clip types at
// start-up. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "engine/FieldReader.h"
#include "engine/Reflection.h"
#include "engine/media/PlayableAsset.h"

namespace qel::engine {

class ClipTypeRegistry {
public:
    using Factory = std::function<std::shared_ptr<PlayableAsset>(const Json& fields, FieldContext& context)>;

    // Registering the same class again does nothing; another class under a taken name throws.
    template <class T>
    void Register()
    {
        static_assert(std::is_base_of_v<PlayableAsset, T>, "clip types derive from PlayableAsset");
        Add(std::string(T::TypeName), typeid(T), &Create<T>);
    }
    bool Contains(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    // A clip asset of the named type with fields set; throws FieldValueError for an unknown type,
    // an unknown field or a value of the wrong kind.
    std::shared_ptr<PlayableAsset> Make(std::string_view name, const Json& fields, FieldContext& context) const;
    std::vector<std::string> Names() const;

    static ClipTypeRegistry& Default();

private:
    struct Entry {
        const std::type_info* type;
        Factory factory;
    };
    void Add(std::string name, const std::type_info& type, Factory factory);

    template <class T>
    static std::shared_ptr<PlayableAsset> Create(const Json& fields, FieldContext& context)
    {
        auto asset = std::make_shared<T>();
        for (auto& item : fields.items())
            SetField(*asset, item.key(), item.value(), context);
        return asset;
    }

    template <class T>
    static void SetField(T& asset, std::string_view field, const Json& value, FieldContext& context)
    {
        bool found = false;
        ForEachField<T>([&](std::string_view name, auto pointer) {
            if (found || name != field)
                return;
            found = true;
            auto& member = asset.*pointer;
            using Field = std::remove_cvref_t<decltype(member)>;
            if constexpr (FieldReadable<Field> && !std::is_const_v<std::remove_reference_t<decltype(member)>>) {
                try {
                    ReadField(value, member, context);
                } catch (const FieldValueError& e) {
                    throw FieldValueError(fmt::format("{}: {}", name, e.what()));
                }
            } else {
                throw FieldValueError(fmt::format("{}: this field cannot be set from content", name));
            }
        });
        if (!found)
            throw FieldValueError(fmt::format("{} has no field \"{}\"", T::TypeName, field));
    }

    std::map<std::string, Entry, std::less<>> factories_;
};

} // namespace qel::engine
