/*
 * Adds every class of the shared binding list to the script configuration, and attaches the
 * AutomaticContentStyle enum to the one class that needs it.
 */
#include "bindings/VisualBindingExports.h"

#include <type_traits>


#include "bindings/VisualBindingList.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListVisualBindingClasses()
{
    // The static's initialiser runs on the first call only, so later calls add nothing.
    static const bool listed = [] {
        ForEachVisualBinding([]<class C>() {
            auto& entry = lua::AutoCreateLuaConfig::AddPatchable<C>();
            if constexpr (std::is_same_v<C, QelBindAutomaticLayoutItem>)
                entry.template Enum<AutomaticContentStyle>("AutomaticContentStyle");
        });
        return true;
    }();
    (void)listed;
}

} // namespace qel
