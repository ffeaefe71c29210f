// Makes the content components loadable from templates and scenes by name. Called once at
// start-up, on the main thread, with the player's registry.
#pragma once

#include "engine/TypeRegistry.h"

namespace qel {

void RegisterContentTypes(engine::TypeRegistry& registry);

} // namespace qel
