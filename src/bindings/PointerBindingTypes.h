// Registers the pointer, drag and collision bindings so that scenes and templates can name them.
// Called once at start-up; registering twice is harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterPointerBindingTypes(engine::TypeRegistry& registry);

} // namespace qel
