/*
 * Adds the flow and timeline classes to the script configuration from the initialiser of a
 * function-local static, so the whole list is built in one go on the first call. It covers the
 * components and also the two classes behind the timeline step clip. RegisterProcedureBindingTypes
 * keeps a separate list for scenes and timelines, so a new binding meant for both needs a line in
 * each.
 */
#include "bindings/ProcedureBindingExports.h"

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
#include "bindings/TimelinePlayableBehaviour.h"
#include "engine/ui/Canvas.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListProcedureBindingClasses()
{
    // The static serves as the run-once guard: its value is not used for anything else. An
    // exception inside the initialiser would leave it unset, and the next call would run the whole
    // list again.
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<QelBindProcedure>();
        AutoCreateLuaConfig::AddPatchable<QelBindProcedureJump>();
        AutoCreateLuaConfig::AddPatchable<QelBindTimer>();
        AutoCreateLuaConfig::AddPatchable<QelBindUpdate>();
        AutoCreateLuaConfig::AddPatchable<QelBindUpdateMenu>();
        AutoCreateLuaConfig::AddPatchable<QelBindSingleEvent>();
        AutoCreateLuaConfig::AddPatchable<QelCloneTarget>();
        AutoCreateLuaConfig::AddPatchable<QelShowChild>();
        AutoCreateLuaConfig::AddPatchable<QelBindObjectDisableFunction>();
        AutoCreateLuaConfig::AddPatchable<QelBindObjectDisappear>();
        AutoCreateLuaConfig::AddPatchable<QelBindTimelinePlay>();
        AutoCreateLuaConfig::AddPatchable<QelBindTimeLineSlider>();
        AutoCreateLuaConfig::AddPatchable<QelBindTimelineJump>();
        AutoCreateLuaConfig::AddPatchable<QelBindPreloading>();
        AutoCreateLuaConfig::AddPatchable<QelBindLoadObject>();
        AutoCreateLuaConfig::AddPatchable<QelBindCreateObject>();
        AutoCreateLuaConfig::AddPatchable<QelBindEnchaseObject>();
        // The asset and its behaviour are both listed for scripts, while
        // RegisterProcedureBindingTypes registers only the asset, as a clip type.
        AutoCreateLuaConfig::AddPatchable<TimelinePlayableAsset>();
        AutoCreateLuaConfig::AddPatchable<TimelinePlayableBehaviour>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
