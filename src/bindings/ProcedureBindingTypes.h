// Registers the procedure and flow bindings and the timeline bindings so that scenes and
// templates can name them, and the step clip in the clip type registry so that timeline documents
// can. Called once at start-up; registering twice is harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterProcedureBindingTypes(engine::TypeRegistry& registry);

} // namespace qel
