/*
 * Makes the flow and timeline classes known by type in two different registries. The components go
 * to the registry passed by the caller, and the timeline clip goes to the clip registry that the
 * media code shares. Neither step is guarded against a second run, so repeated calls depend on
 * both registries accepting a type they already hold.
 */
#include "bindings/ProcedureBindingTypes.h"

#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindCreateObject.h"
#include "bindings/QelBindEnchaseObject.h"
#include "bindings/QelBindLoadObject.h"
#include "bindings/QelBindObjectDisableFunction.h"
#include "bindings/QelBindObjectDisappear.h"
#include "bindings/QelBindProcedure.h"
#include "bindings/QelBindPreloading.h"
#include "bindings/QelBindProcedureJump.h"
#include "bindings/QelBindSingleEvent.h"
#include "bindings/QelBindTimeLineSlider.h"
#include "bindings/QelBindTimelineJump.h"
#include "bindings/QelBindTimelinePlay.h"
#include "bindings/QelBindTimer.h"
#include "bindings/QelBindUpdate.h"
#include "bindings/QelBindUpdateMenu.h"
#include "bindings/QelCloneTarget.h"
#include "bindings/QelShowChild.h"
#include "bindings/TimelinePlayableAsset.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/media/ClipTypeRegistry.h"

namespace qel {

void RegisterProcedureBindingTypes(engine::TypeRegistry& registry)
{
    registry.Register<QelBindProcedure>();
    registry.Register<QelBindProcedureJump>();
    registry.Register<QelBindTimer>();
    registry.Register<QelBindUpdate>();
    registry.Register<QelBindUpdateMenu>();
    registry.Register<QelBindSingleEvent>();
    registry.Register<QelCloneTarget>();
    registry.Register<QelShowChild>();
    registry.Register<QelBindObjectDisableFunction>();
    registry.Register<QelBindObjectDisappear>();
    registry.Register<QelBindTimelinePlay>();
    registry.Register<QelBindTimeLineSlider>();
    registry.Register<QelBindTimelineJump>();
    registry.Register<QelBindEnchaseObject>();
    registry.Register<QelBindCreateObject>();
    registry.Register<QelBindLoadObject>();
    registry.Register<QelBindPreloading>();
    // This goes to the default clip registry and not to the argument. A caller that passes a
    // registry of its own therefore still changes the shared clip list.
    engine::ClipTypeRegistry::Default().Register<TimelinePlayableAsset>();
}

} // namespace qel
