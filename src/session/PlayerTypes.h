// Everything the whole player makes known before its first scene: the component types that scene
// and template files may name, and the classes its content scripts may reach. The player calls
// both once at start; tests that play whole sessions call them as the player does.
#pragma once

#include "engine/TypeRegistry.h"

namespace qel {

void RegisterPlayerTypes(engine::TypeRegistry& types);

// Read when the script host makes its environment, so called before the first one.
void ListPlayerScriptClasses();

} // namespace qel
