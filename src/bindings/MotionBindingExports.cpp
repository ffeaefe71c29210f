/*
 * Adds the motion bindings to the script configuration, two of them with an enum nested under the
 * class. The list runs in the initializer of a static local, so it is gone through once per
 * process however often the function is called.
 */
#include "bindings/MotionBindingExports.h"

#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindCreateAndMoveUI.h"
#include "bindings/QelBindFollowMouseWoldPosition.h"
#include "bindings/QelBindMoveToTarget.h"
#include "bindings/QelBindUIFollowMouse.h"
#include "bindings/QelBindUIMoveToTarget.h"
#include "bindings/QelBindUIMoveToTargets.h"
#include "bindings/QelBindUIRandomValue.h"
#include "bindings/QelBindVenousTransfusionDropLiquid.h"
#include "bindings/UIMoveClass.h"
#include "engine/ui/Canvas.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListMotionBindingClasses()
{
    // A throw inside the lambda leaves listed uninitialized, and the next call then repeats the
    // list from its first class.
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<QelBindUIMoveToTarget>();
        AutoCreateLuaConfig::AddPatchable<QelBindUIMoveToTargets>();
        AutoCreateLuaConfig::AddPatchable<QelBindMoveToTarget>();
        // Enum applies to the class entry just added, so it has to stay chained to this call; on
        // another line's entry, scripts would find MoveDirect under a different class.
        AutoCreateLuaConfig::AddPatchable<QelBindCreateAndMoveUI>().Enum<MoveDirect>("MoveDirect");
        AutoCreateLuaConfig::AddPatchable<UIMoveClass>();
        AutoCreateLuaConfig::AddPatchable<QelBindUIFollowMouse>();
        AutoCreateLuaConfig::AddPatchable<QelBindFollowMouseWoldPosition>();
        AutoCreateLuaConfig::AddPatchable<QelBindUIRandomValue>().Enum<RandomValueType>("RandomValueType");
        AutoCreateLuaConfig::AddPatchable<QelBindVenousTransfusionDropLiquid>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
