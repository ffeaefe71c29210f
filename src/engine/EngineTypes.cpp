/*
 * Adds Transform and RectTransform to the given registry, each registered by its C++ type.
 */
#include "engine/EngineTypes.h"

#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

namespace qel::engine {

void RegisterEngineTypes(TypeRegistry& registry)
{
    registry.Register<Transform>();
    registry.Register<RectTransform>();
}

} // namespace qel::engine
