// Registers the UI, input and camera component types so that templates and scenes can name
// them. The player calls it once at start-up; registering twice is harmless.
#pragma once

namespace qel::engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

} // namespace qel::engine
