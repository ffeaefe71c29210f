// What a field check finds its component through, and what its expected value may refer to: the
// objects of the running scenes, by the path a check writes (from a root down), and their
// components by registered type, a miss naming what is there. Assets are compared by name and
// never loaded, so asking for one throws. Main thread.
#pragma once

#include "engine/FieldReader.h"
#include "engine/TypeRegistry.h"

namespace qel::testing {

class SceneFieldContext final : public engine::FieldContext {
public:
    explicit SceneFieldContext(const engine::TypeRegistry& registry) : registry_(registry) {}

    engine::GameObject& FindObject(std::string_view path) override;
    engine::Component& FindComponent(engine::GameObject& object, std::string_view typeName) override;
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view location, std::string_view typeName) override;

private:
    const engine::TypeRegistry& registry_;
};

} // namespace qel::testing
