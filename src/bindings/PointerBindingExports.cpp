/*
 * Adds the binding classes to the script configuration one AddPatchable call at a time, all inside
 * the initialiser of a function-local static. The two calls that carry an enumeration chain it
 * onto the entry just added, which ties the enumeration to its class.
 */
#include "bindings/PointerBindingExports.h"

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
#include "lua/LuaConfig.h"

namespace qel {

void ListPointerBindingClasses()
{
    // The initialiser runs on the first call; later calls find the static already set and add no
    // second entries. If one of the calls inside threw, the static would stay unset and the next
    // call would start again from the first class.
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<QelBindDragEx>();
        AutoCreateLuaConfig::AddPatchable<QelBindDrag>();
        AutoCreateLuaConfig::AddPatchable<QelDragItemHideRay>();
        AutoCreateLuaConfig::AddPatchable<QelBindDragArrow>();
        AutoCreateLuaConfig::AddPatchable<QelBindDragReset>();
        AutoCreateLuaConfig::AddPatchable<QelBindSlideMoveFunction>();
        AutoCreateLuaConfig::AddPatchable<QelBindIPointerInterface>().Enum<EmPointerEventType>("EmPointerEventType");
        AutoCreateLuaConfig::AddPatchable<QelBindObject2DEvent>().Enum<EmEventType>("EmEventType");
        AutoCreateLuaConfig::AddPatchable<QelBindWorldClick>();
        AutoCreateLuaConfig::AddPatchable<QelBindCollisionEvent>();
        AutoCreateLuaConfig::AddPatchable<QelBindButtonEvent>();
        AutoCreateLuaConfig::AddPatchable<QelBindModelClickEnabled>();
        AutoCreateLuaConfig::AddPatchable<QelBindInputControl>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
