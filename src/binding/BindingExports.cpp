/*
 * Enters the binding classes in the script configuration lists, once per process. The work sits in
 * the initialiser of a function-local static, so later calls pass over it.
 */
#include "binding/BindingExports.h"

#include "binding/QelBindBoolen.h"
#include "binding/QelBindGrid.h"
#include "binding/QelBindItemList.h"
#include "binding/QelBindFunction.h"
#include "binding/QelBindMultiple.h"
#include "binding/QelBindingTable.h"
#include "binding/QelItemRoot.h"
#include "binding/QelSceneRoot.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListBindingClasses()
{
    // An exception in the initialiser leaves the static unset, and the next call would start the
    // list again from the top.
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<QelBindMultiple>();
        AutoCreateLuaConfig::AddPatchable<QelBindSingle>();
        AutoCreateLuaConfig::AddPatchable<QelBindFunction>();
        AutoCreateLuaConfig::AddPatchable<QelBinding>();
        AutoCreateLuaConfig::AddPatchable<QelBindingRoot>();
        AutoCreateLuaConfig::AddPatchable<QelBindingTable>();
        AutoCreateLuaConfig::AddPatchable<QelItemRoot>();
        AutoCreateLuaConfig::AddPatchable<QelSceneRoot>();
        // The enumeration is chained to its class's entry and so is named through that class;
        // EmGrid below is listed the same way.
        AutoCreateLuaConfig::AddPatchable<QelBindBoolen>().Enum<EmCheckType>("EmCheckType");
        AutoCreateLuaConfig::AddPatchable<QelBindGrid>().Enum<EmGrid>("EmGrid");
        AutoCreateLuaConfig::AddPatchable<QelBindItemList>();
        AutoCreateLuaConfig::AddPatchable<QelItemPool>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
