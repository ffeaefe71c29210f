// Registers the binding core's component types (the roots, QelBindingTable, QelBindMultiple) so
// that scenes and templates can name them. The abstract value kinds are registered by the
// bindings built on them. Called once at start-up; registering twice is harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterBindingTypes(engine::TypeRegistry& registry);

} // namespace qel
