/*
 * Looks up objects and components in the running scenes for a field check. Each lookup that misses
 * throws engine::FieldValueError rather than returning null, with a message meant to let the
 * writer of the check correct the line.
 */
#include "testing/SceneFieldContext.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/ui/InputScript.h"

namespace qel::testing {
namespace {

std::string ComponentsOf(const engine::GameObject& object)
{
    std::vector<std::string_view> names;
    for (const auto& component : object.Components())
        names.push_back(component->GetTypeName());
    return names.empty() ? "none" : fmt::format("{}", fmt::join(names, ", "));
}

} // namespace

engine::GameObject& SceneFieldContext::FindObject(std::string_view path)
{
    if (engine::GameObject* object = engine::InputScript::FindByPath(path))
        return *object;
    throw engine::FieldValueError(fmt::format("there is no object at '{}'", path));
}

engine::Component& SceneFieldContext::FindComponent(engine::GameObject& object, std::string_view typeName)
{
    const engine::ComponentType* type = registry_.Find(typeName);
    // An unknown type name skips the search and falls through to the throw, where the message
    // gains a prefix saying so. Otherwise the first component in the object's order that is an
    // instance of the type is taken.
    if (type)
        for (const auto& component : object.Components())
            if (type->IsInstance(*component))
                return *component;
    throw engine::FieldValueError(fmt::format("{}'{}' has no {} component (its components: {})",
                                              type ? "" : fmt::format("no component type is called \"{}\"; ", typeName),
                                              object.GetPath(), typeName, ComponentsOf(object)));
}

std::shared_ptr<engine::Asset> SceneFieldContext::LoadAsset(std::string_view location, std::string_view)
{
    // The doubled braces are fmt escapes and print as single ones.
    throw engine::FieldValueError(
        fmt::format("a check does not load assets; write the asset \"{}\" as {{\"asset\": \"its name\"}}", location));
}

} // namespace qel::testing
