#include "bindings/PointerBindingTypes.h"

#include "binding/QelItemRoot.h"
#include "bindings/QelBindDrag.h"
#include "bindings/QelBindDragArrow.h"
#include "bindings/QelBindDragEx.h"
#include "bindings/QelBindDragReset.h"
#include "bindings/QelBindSlideMoveFunction.h"
#include "bindings/QelDragItemHideRay.h"
#include "engine/ui/Canvas.h"
#include "engine/TypeRegistry.h"

namespace qel {

void RegisterPointerBindingTypes(engine::TypeRegistry& registry)
{
    registry.Register<QelBindDragEx>();
    registry.Register<QelBindDrag>();
    registry.Register<QelDragItemHideRay>();
    registry.Register<QelBindDragArrow>();
    registry.Register<QelBindDragReset>();
    registry.Register<QelBindSlideMoveFunction>();
}

} // namespace qel
