#include "bindings/ProcedureBindingExports.h"

#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindProcedure.h"
#include "bindings/TimelinePlayableAsset.h"
#include "bindings/TimelinePlayableBehaviour.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListProcedureBindingClasses()
{
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<QelBindProcedure>();
        AutoCreateLuaConfig::AddPatchable<TimelinePlayableAsset>();
        AutoCreateLuaConfig::AddPatchable<TimelinePlayableBehaviour>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
