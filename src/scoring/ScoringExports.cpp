/*
 * Adds the scoring components to the patchable classes of the Lua configuration, once per process.
 */
#include "scoring/ScoringExports.h"

#include "binding/QelItemRoot.h"
#include "lua/LuaConfig.h"
#include "scoring/QelBindSetupSubmit.h"
#include "scoring/QelGetSetupCount.h"
#include "scoring/QelSetExamData.h"
#include "scoring/QelSetScoreData.h"

namespace qel {

void ListScoringClasses()
{
    // The initializer of a function's static runs on the first call only, which keeps repeated
    // calls from adding entries twice.
    static const bool listed = [] {
        lua::AutoCreateLuaConfig::AddPatchable<QelBindSetupSubmit>();
        lua::AutoCreateLuaConfig::AddPatchable<QelGetSetupCount>();
        lua::AutoCreateLuaConfig::AddPatchable<QelSetExamData>();
        lua::AutoCreateLuaConfig::AddPatchable<QelSetScoreData>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
