#include "bindings/VisualBindingExports.h"

#include "bindings/VisualBindingList.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListVisualBindingClasses()
{
    static const bool listed = [] {
        ForEachVisualBinding([]<class C>() { lua::AutoCreateLuaConfig::AddPatchable<C>(); });
        return true;
    }();
    (void)listed;
}

} // namespace qel
