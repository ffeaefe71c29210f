/*
 * Walks the shared control list once per process, inside a static local's initializer, and makes
 * each class on it patchable.
 */
#include "bindings/ControlBindingExports.h"

#include "bindings/ControlBindingList.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListControlBindingClasses()
{
    static const bool listed = [] {
        ForEachControlBinding([]<class C>() { lua::AutoCreateLuaConfig::AddPatchable<C>(); });
        return true;
    }();
    (void)listed;
}

} // namespace qel
