// Registers the scene helpers with a type registry, so that scenes and templates can name them;
// the scripts' library's field-less billboard goes in as "library.LookAtCamera". Main thread only.
#pragma once

#include "engine/TypeRegistry.h"

namespace qel {

void RegisterSceneTypes(engine::TypeRegistry& registry);

} // namespace qel
