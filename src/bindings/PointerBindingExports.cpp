#include "bindings/PointerBindingExports.h"

#include "binding/QelItemRoot.h"
#include "bindings/QelBindDrag.h"
#include "bindings/QelBindDragArrow.h"
#include "bindings/QelBindDragEx.h"
#include "bindings/QelBindDragReset.h"
#include "bindings/QelBindSlideMoveFunction.h"
#include "bindings/QelDragItemHideRay.h"
#include "engine/ui/Canvas.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListPointerBindingClasses()
{
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<QelBindDragEx>();
        AutoCreateLuaConfig::AddPatchable<QelBindDrag>();
        AutoCreateLuaConfig::AddPatchable<QelDragItemHideRay>();
        AutoCreateLuaConfig::AddPatchable<QelBindDragArrow>();
        AutoCreateLuaConfig::AddPatchable<QelBindDragReset>();
        AutoCreateLuaConfig::AddPatchable<QelBindSlideMoveFunction>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
