#include "testing/SceneFieldContext.h"

#include <fmt/format.h>

#include "engine/ui/InputScript.h"

namespace qel::testing {

engine::GameObject& SceneFieldContext::FindObject(std::string_view path)
{
    if (engine::GameObject* object = engine::InputScript::FindByPath(path))
        return *object;
    throw engine::FieldValueError(fmt::format("there is no object at '{}'", path));
}

engine::Component& SceneFieldContext::FindComponent(engine::GameObject& object, std::string_view typeName)
{
    const engine::ComponentType* type = registry_.Find(typeName);
    if (!type)
        throw engine::FieldValueError(fmt::format("unknown component type \"{}\"", typeName));
    for (const auto& component : object.Components())
        if (type->IsInstance(*component))
            return *component;
    throw engine::FieldValueError(fmt::format("'{}' has no {}", object.GetPath(), typeName));
}

std::shared_ptr<engine::Asset> SceneFieldContext::LoadAsset(std::string_view location, std::string_view)
{
    throw engine::FieldValueError(
        fmt::format("a check does not load assets; write the asset \"{}\" as {{\"asset\": \"its name\"}}", location));
}

} // namespace qel::testing
