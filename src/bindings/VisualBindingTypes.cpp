/*
 * Registers every class of the shared visual binding list with the registry it is given.
 */
#include "bindings/VisualBindingTypes.h"

#include "bindings/VisualBindingList.h"
#include "engine/TypeRegistry.h"

namespace qel {

void RegisterVisualBindingTypes(engine::TypeRegistry& registry)
{
    ForEachVisualBinding([&registry]<class C>() { registry.Register<C>(); });
}

} // namespace qel
