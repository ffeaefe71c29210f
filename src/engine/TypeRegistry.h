// The component types content may name, by the name in their QEL_CLASS, and what the template
// loader and the copier do with each: add one to a scene object, set a public field from JSON,
// copy the public fields with references remapped, read a public field back as JSON (for checks
// of the scene). All of it is generated from the class description. TypeRegistry::Default() is the player's registry: it holds the engine's types from
// its first use, and the subsystems register theirs at start-up. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/FieldReader.h"
#include "engine/FieldWriter.h"
#include "engine/GameObject.h"
#include "engine/MethodReceivers.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace qel::engine {

// Originals (objects and components of a copied tree) to their copies.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

// Copies a field's value; references to a remapped original become references to its copy.
template <class T>
struct FieldCopier {
    static T Copy(const T& value, const ObjectRemap&) { return value; }
};

template <class T>
struct FieldCopier<Ref<T>> {
    static Ref<T> Copy(const Ref<T>& value, const ObjectRemap& remap)
    {
        auto it = remap.find(value.Get());
        return it == remap.end() ? value : Ref<T>(dynamic_cast<T*>(it->second));
    }
};

template <class T>
struct FieldCopier<std::vector<T>> {
    static std::vector<T> Copy(const std::vector<T>& value, const ObjectRemap& remap)
    {
        std::vector<T> copy;
        copy.reserve(value.size());
        for (const T& element : value)
            copy.push_back(FieldCopier<T>::Copy(element, remap));
        return copy;
    }
};

namespace detail {

template <class Member>
using FieldOf = std::remove_cvref_t<Member>;

template <class Member>
constexpr bool IsWritable = !std::is_const_v<std::remove_reference_t<Member>>;

} // namespace detail

// Sets the public described field of target called field; false when T has none of that name.
// Throws FieldValueError for a value of the wrong kind.
template <class T>
bool SetDescribedField(T& target, std::string_view field, const Json& value, FieldContext& context)
{
    bool found = false;
    ForEachField<T>([&](std::string_view name, auto pointer) {
        if (found || name != field)
            return;
        found = true;
        auto& member = target.*pointer;
        if constexpr (detail::IsWritable<decltype(member)> && FieldReadable<detail::FieldOf<decltype(member)>>)
            ReadField(value, member, context);
        else
            throw FieldValueError("this field cannot be set from content");
    });
    return found;
}

// The public described field of source called field, as WriteField gives it; none when T has
// none of that name. Throws FieldValueError for a field of a kind that cannot be read.
template <class T>
std::optional<Json> GetDescribedField(const T& source, std::string_view field)
{
    std::optional<Json> value;
    ForEachField<T>([&](std::string_view name, auto pointer) {
        if (value || name != field)
            return;
        using Field = detail::FieldOf<decltype(source.*pointer)>;
        if constexpr (FieldWritable<Field>)
            value = WriteField(source.*pointer);
        else
            throw FieldValueError("no check reads a field of its kind");
    });
    return value;
}

// value as T's public described field called field would hold it, in the form GetDescribedField
// gives (NormalField); none when T has no field of that name. Throws FieldValueError for a value
// the field does not take.
template <class T>
std::optional<Json> NormalDescribedField(std::string_view field, const Json& value, FieldContext& context)
{
    std::optional<Json> normal;
    ForEachField<T>([&](std::string_view name, auto pointer) {
        if (normal || name != field)
            return;
        using Field = detail::FieldOf<decltype(std::declval<T&>().*pointer)>;
        if constexpr (FieldWritable<Field>)
            normal = NormalField<Field>(value, context);
        else
            throw FieldValueError("no check reads a field of its kind");
    });
    return normal;
}

// The names of T's public described fields, in the order of the description.
template <class T>
std::vector<std::string_view> DescribedFieldNames()
{
    std::vector<std::string_view> names;
    ForEachField<T>([&](std::string_view name, auto) { names.push_back(name); });
    return names;
}

// Copies every public described field of T from one object to another.
template <class T>
void CopyDescribedFields(const T& from, T& to, const ObjectRemap& remap)
{
    ForEachField<T>([&](std::string_view name, auto pointer) {
        auto& target = to.*pointer;
        using Field = detail::FieldOf<decltype(target)>;
        if constexpr (detail::IsWritable<decltype(target)> && std::is_copy_assignable_v<Field>)
            target = FieldCopier<Field>::Copy(from.*pointer, remap);
        else
            throw std::logic_error(fmt::format("{}.{} cannot be copied", T::TypeName, name));
    });
}

// One registered component type.
class ComponentType {
public:
    template <class T>
    static ComponentType Of();

    std::string_view Name() const { return name_; }
    // A Transform or a class derived from it: the object's one transform, never a second component.
    bool IsTransform() const { return isTransform_; }
    // Of this type or derived from it.
    bool IsInstance(const Component& component) const { return isInstance_(component); }
    // Of exactly this class (not a subclass that has no description of its own).
    bool IsExactly(const Component& component) const { return typeid(component) == *class_; }
    // Adds a new one; a transform type replaces the object's plain Transform.
    Component& AddTo(GameObject& object) const { return add_(object); }
    // Sets the public field called field; false when there is none. Throws FieldValueError for a
    // value of the wrong kind. component must be of this type.
    bool SetField(Component& component, std::string_view field, const Json& value, FieldContext& context) const
    {
        return setField_(component, field, value, context);
    }
    // The public field called field, as JSON in the form a template writes it (FieldWriter);
    // none when there is none. Throws FieldValueError for a field of a kind that cannot be read.
    // component must be of this type.
    std::optional<Json> GetField(const Component& component, std::string_view field) const
    {
        return getField_(component, field);
    }
    // value, as content may write it for the field called field, in the form GetField gives
    // (NormalField); none when there is no such field. Throws FieldValueError for a value the
    // field does not take.
    std::optional<Json> NormalFieldValue(std::string_view field, const Json& value, FieldContext& context) const
    {
        return normalField_(field, value, context);
    }
    // The public fields' names, the bases' included.
    std::vector<std::string_view> FieldNames() const { return fieldNames_(); }
    // Copies every public field from one component of this type to another.
    void CopyFields(const Component& from, Component& to, const ObjectRemap& remap) const
    {
        copyFields_(from, to, remap);
    }

private:
    friend class TypeRegistry;
    ComponentType() = default;

    std::string_view name_;
    const std::type_info* class_ = nullptr;
    bool isTransform_ = false;
    Component& (*add_)(GameObject&) = nullptr;
    bool (*isInstance_)(const Component&) = nullptr;
    bool (*setField_)(Component&, std::string_view, const Json&, FieldContext&) = nullptr;
    void (*copyFields_)(const Component&, Component&, const ObjectRemap&) = nullptr;
    std::optional<Json> (*getField_)(const Component&, std::string_view) = nullptr;
    std::optional<Json> (*normalField_)(std::string_view, const Json&, FieldContext&) = nullptr;
    std::vector<std::string_view> (*fieldNames_)() = nullptr;
};

class TypeRegistry {
public:
    // Registering the same class again does nothing; another class under a taken name throws.
    // A type content can name can also be called by name from content (a scene's UI listener,
    // an animation clip event), so its class joins this registry's method receivers too.
    template <class T>
    void Register()
    {
        Add(ComponentType::Of<T>());
        receivers_.Register<T>();
    }
    // Content that names `name` gets a T from now on, in place of what was registered under it:
    // a variant of the player standing in for a type that scenes name. name must outlive the
    // registry, as a string literal does.
    template <class T>
    void RegisterAs(std::string_view name)
    {
        types_.insert_or_assign(name, ComponentType::Of<T>());
    }
    // None when no type of that name is registered.
    const ComponentType* Find(std::string_view name) const;
    // The classes of the registered types, callable by name; the default registry's are
    // MethodReceivers::Default().
    MethodReceivers& Receivers() { return receivers_; }

    // The player's registry, holding the engine's types (RegisterEngineTypes) from its first use.
    static TypeRegistry& Default();

private:
    void Add(ComponentType type);

    std::map<std::string_view, ComponentType, std::less<>> types_;
    MethodReceivers receivers_;
};

template <class T>
ComponentType ComponentType::Of()
{
    static_assert(std::is_base_of_v<Component, T>, "only component types are registered");
    static_assert(std::is_default_constructible_v<T>, "content creates components without arguments");
    ComponentType type;
    type.name_ = T::TypeName;
    type.class_ = &typeid(T);
    type.isTransform_ = std::is_base_of_v<Transform, T>;
    type.add_ = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
    type.isInstance_ = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
    type.setField_ = [](Component& component, std::string_view field, const Json& value, FieldContext& context) {
        return SetDescribedField(static_cast<T&>(component), field, value, context);
    };
    type.copyFields_ = [](const Component& from, Component& to, const ObjectRemap& remap) {
        CopyDescribedFields(static_cast<const T&>(from), static_cast<T&>(to), remap);
    };
    type.getField_ = [](const Component& component, std::string_view field) {
        return GetDescribedField(static_cast<const T&>(component), field);
    };
    type.normalField_ = &NormalDescribedField<T>;
    type.fieldNames_ = &DescribedFieldNames<T>;
    return type;
}

} // namespace qel::engine
