#include "bindings/PointerBindingTypes.h"

#include "binding/QelItemRoot.h"
#include "bindings/QelBindButtonEvent.h"
#include "bindings/QelBindCollisionEvent.h"
#include "bindings/QelBindDrag.h"
#include "bindings/QelBindDragArrow.h"
#include "bindings/QelBindDragEx.h"
#include "bindings/QelBindDragReset.h"
#include "bindings/QelBindIPointerInterface.h"
#include "bindings/QelBindInputControl.h"
#include "bindings/QelBindModelClickEnabled.h"
#include "bindings/QelBindObject2DEvent.h"
#include "bindings/QelBindSlideMoveFunction.h"
#include "bindings/QelBindWorldClick.h"
#include "bindings/QelDragItemHideRay.h"
#include "engine/ui/Canvas.h"
#include "engine/TypeRegistry.h"

namespace qel {

// Passes the component types to the caller's registry, one Register call per type. The classes are
// the same ones that ListPointerBindingClasses gives to scripts, but the two lists are kept by
// hand: a binding added only here can be named by a scene and stays unlisted for scripts. There is
// no run-once guard, so a second call hands every type to the registry again and relies on
// Register accepting that.
void RegisterPointerBindingTypes(engine::TypeRegistry& registry)
{
    registry.Register<QelBindDragEx>();
    registry.Register<QelBindDrag>();
    registry.Register<QelDragItemHideRay>();
    registry.Register<QelBindDragArrow>();
    registry.Register<QelBindDragReset>();
    registry.Register<QelBindSlideMoveFunction>();
    registry.Register<QelBindIPointerInterface>();
    registry.Register<QelBindObject2DEvent>();
    registry.Register<QelBindWorldClick>();
    registry.Register<QelBindCollisionEvent>();
    registry.Register<QelBindButtonEvent>();
    registry.Register<QelBindModelClickEnabled>();
    registry.Register<QelBindInputControl>();
}

} // namespace qel
