// Registers the camera bindings with a type registry, so that templates and scenes can name
// them and copies can be made. Main thread only.
#pragma once

#include "engine/TypeRegistry.h"

namespace qel {

void RegisterCameraBindingTypes(engine::TypeRegistry& registry);

} // namespace qel
