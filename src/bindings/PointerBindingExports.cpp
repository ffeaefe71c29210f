#include "bindings/PointerBindingExports.h"

#include "binding/QelItemRoot.h"
#include "bindings/QelBindDragEx.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListPointerBindingClasses()
{
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<QelBindDragEx>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
