#include "bindings/PointerBindingTypes.h"

#include "binding/QelItemRoot.h"
#include "bindings/QelBindDragEx.h"
#include "engine/TypeRegistry.h"

namespace qel {

void RegisterPointerBindingTypes(engine::TypeRegistry& registry)
{
    registry.Register<QelBindDragEx>();
}

} // namespace qel
