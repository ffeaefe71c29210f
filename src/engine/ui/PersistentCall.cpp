/*
 * Reads UI event listeners from JSON, checks them against the target's registered methods and
 * later calls them by name. Read validates the shape, resolves the target, and has Check look the
 * method up with the same kind of arguments that Invoke will pass. A mistake in content is
 * therefore reported as a FieldValueError while reading rather than when the event fires. Invoke
 * looks the method up again on each call, since only its name is stored.
 */
#include "engine/ui/PersistentCall.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MethodReceivers.h"

namespace qel::engine {

namespace {

constexpr const char* listenerShape = R"({"target": {"ref": "Path", "component": "Type"}, "method": "Name"})";

std::string NameOf(const Component& target)
{
    return fmt::format("{} on \"{}\"", target.GetTypeName(), target.get_gameObject().GetPath());
}

// A FieldValueError from reading part of a listener, prefixed with the part's key.
template <class Read>
auto InPart(const char* key, Read&& read)
{
    // Nested parts build up a path in the message: an error while reading the target comes out as
    // "target: ...".
    try {
        return read();
    } catch (const FieldValueError& e) {
        throw FieldValueError(fmt::format("{}: {}", key, e.what()));
    }
}

Ref<Component> ReadTarget(const Json& json, FieldContext& context)
{
    // The component key is required here, before the general reader sees the value, so a reference
    // without one gets a message showing the expected shape.
    if (!json.is_object() || !json.contains("component"))
        detail::Expected(R"({"ref": "Path", "component": "Type"})", json);
    Ref<Component> target;
    ReadField(json, target, context);
    return target;
}

// The listener's own argument, offered alone: a method that takes nothing does not take it.
MethodArguments ReadArgument(const Json& json)
{
    MethodArguments argument;
    // Clearing none keeps a method without parameters from matching, so an argument written in
    // content is never silently dropped.
    argument.none = false;
    if (json.is_boolean()) {
        argument.flag = json.get<bool>();
    } else if (json.is_number_integer()) {
        // Unsigned values above the largest std::int64_t are refused here, because the conversion
        // below would change their value.
        if (json.is_number_unsigned() && !std::in_range<std::int64_t>(json.get<std::uint64_t>()))
            throw FieldValueError(fmt::format("{} is out of range", json.dump()));
        // A whole number is offered both as an integer and as a floating-point number, so 3 can
        // suit either kind of parameter. A number such as 3.5 fills only the floating-point slot.
        argument.integer = json.get<std::int64_t>();
        argument.number = json.get<double>();
    } else if (json.is_number()) {
        argument.number = json.get<double>();
    } else if (json.is_string()) {
        argument.text = json.get<std::string>();
    } else {
        detail::Expected("a number, a text, true or false", json);
    }
    return argument;
}

// Throws FieldValueError saying why target cannot take the call; what names what it is offered.
void Check(const Component& target, const std::string& method, const MethodArguments& offered, const std::string& what)
{
    const std::string_view type = target.GetTypeName();
    // Find only looks the method up; each failing result gets its own message, and Callable is the
    // one that returns normally.
    switch (MethodReceivers::Default().Find(target, method, offered)) {
    case MethodLookup::Callable:
        return;
    case MethodLookup::UnregisteredClass:
        throw FieldValueError(
            fmt::format("{}.{} cannot be called: {} is not registered for calls by name", type, method, type));
    case MethodLookup::NoSuchMethod:
        throw FieldValueError(fmt::format("{} has no method \"{}\"", type, method));
    case MethodLookup::WrongParameters:
        throw FieldValueError(fmt::format("{}.{} cannot be called with {}", type, method, what));
    }
}

} // namespace

// The target must be alive here, since its name is taken by dereferencing it. That reads target_
// rather than the moved-from parameter, and works because target_ is declared before targetName_.
PersistentCall::PersistentCall(Ref<Component> target, std::string method, std::optional<MethodArguments> argument)
    : target_(std::move(target)), method_(std::move(method)), argument_(std::move(argument)),
      targetName_(NameOf(*target_))
{
}

PersistentCall PersistentCall::Read(const Json& json, FieldContext& context, const MethodArguments& eventOffer,
                                    std::string_view eventKinds)
{
    if (!json.is_object())
        detail::Expected(listenerShape, json);
    // Unknown keys are refused, so a misspelt "argument" is an error instead of a listener that
    // quietly uses the event's value.
    for (auto& item : json.items())
        if (item.key() != "target" && item.key() != "method" && item.key() != "argument")
            throw FieldValueError(fmt::format("unknown key \"{}\"", item.key()));
    for (const char* key : {"target", "method"})
        if (!json.contains(key))
            throw FieldValueError(fmt::format("{}: missing", key));
    Ref<Component> target = InPart("target", [&] { return ReadTarget(json["target"], context); });
    auto method = InPart("method", [&] {
        std::string name;
        ReadField(json["method"], name, context);
        return name;
    });
    std::optional<MethodArguments> argument;
    // This text only serves Check's message: "no argument or a bool" for an event passing a bool,
    // replaced below when the listener brings its own argument.
    std::string what = eventKinds.empty() ? "no argument" : fmt::format("no argument or {}", eventKinds);
    if (json.contains("argument")) {
        argument = InPart("argument", [&] { return ReadArgument(json["argument"]); });
        what = "the argument " + detail::Shown(json["argument"]);
    }
    // The check must use the same choice between own argument and event value as Invoke, or it
    // would approve calls that fail later.
    Check(*target, method, argument ? *argument : eventOffer, what);
    return PersistentCall(std::move(target), std::move(method), std::move(argument));
}

PersistentCall PersistentCall::WithTarget(Ref<Component> target) const
{
    PersistentCall copy = *this;
    copy.target_ = std::move(target);
    // The name is refreshed only for a live target, as NameOf dereferences it.
    if (copy.target_)
        copy.targetName_ = NameOf(*copy.target_);
    return copy;
}

void PersistentCall::Invoke(const MethodArguments& eventArguments) const
{
    Component* target = target_.Get();
    if (!target) {
        Log::Warning("A UI event listener's target {} has been destroyed: {} is not called", targetName_, method_);
        return;
    }
    // Read has already checked the call against the event's offer, so a failure here means the
    // event passed something other than it announced, and is thrown as a logic error.
    if (MethodReceivers::Default().Call(*target, method_, argument_ ? *argument_ : eventArguments) !=
        MethodLookup::Callable)
        throw std::logic_error(fmt::format("{}.{} cannot be called with what its UI event passes",
                                           target->GetTypeName(), method_));
}

} // namespace qel::engine
