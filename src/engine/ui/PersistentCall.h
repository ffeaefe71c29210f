// A UI event listener set up with a scene or template: a described method of a component, called
// by name through MethodReceivers::Default(), with the one argument the listener gives or else
// with what the event passes. Content writes it
//   {"target": {"ref": "Path", "component": "Type"}, "method": "Name", "argument": 3}
// and reading it checks that the method takes what it will be offered. Held by its UiEvent; a
// copied tree's event holds a copy aimed at the copied target. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Component.h"
#include "engine/FieldReader.h"
#include "engine/MethodArguments.h"

namespace qel::engine {

class PersistentCall {
public:
    // Reads one listener. eventOffer holds the kinds of what the event passes, eventKinds names
    // them for messages ("a bool"; empty when it passes nothing). Throws FieldValueError.
    static PersistentCall Read(const Json& json, FieldContext& context, const MethodArguments& eventOffer,
                               std::string_view eventKinds);

    const Ref<Component>& Target() const { return target_; }
    const std::string& Method() const { return method_; }

    // The same call aimed at another target of the same class (a copy of the original's); a
    // destroyed target keeps the name of the one it replaces.
    PersistentCall WithTarget(Ref<Component> target) const;

    // Calls the method with the listener's argument or, without one, with what the event passes.
    // A destroyed target is skipped with a warning naming it.
    void Invoke(const MethodArguments& eventArguments) const;

private:
    PersistentCall(Ref<Component> target, std::string method, std::optional<MethodArguments> argument);

    Ref<Component> target_;
    std::string method_;
    std::optional<MethodArguments> argument_;
    // "Type on "Path"", kept for the warning once the target is gone.
    std::string targetName_;
};

// How messages name what an event passes to its listeners: "a bool", "a number", "a VideoPlayer".
template <class T>
std::string EventArgumentName()
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>)
        return "a bool";
    else if constexpr (std::is_floating_point_v<V>)
        return "a number";
    else if constexpr (std::is_integral_v<V>)
        return "an integer";
    else if constexpr (std::is_same_v<V, std::string>)
        return "a text";
    else if constexpr (requires { V::TypeName; })
        return "a " + std::string(V::TypeName);
    else
        return "the event's value";
}

} // namespace qel::engine
