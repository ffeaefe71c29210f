// Registers the engine's own component types (transforms, later the UI, physics and media
// models) so that templates and scenes can name them. TypeRegistry::Default() calls it once on
// first use; a registry made by hand (tools, tests) calls it itself. Registering twice is harmless.
#pragma once

namespace qel::engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

} // namespace qel::engine
