/*
 * Walks the shared control list and registers each class on it with the caller's registry.
 */
#include "bindings/ControlBindingTypes.h"

#include "bindings/ControlBindingList.h"
#include "engine/TypeRegistry.h"

namespace qel {

void RegisterControlBindingTypes(engine::TypeRegistry& registry)
{
    ForEachControlBinding([&registry]<class C>() { registry.Register<C>(); });
}

} // namespace qel
