#include "net/NetExports.h"

#include "lua/LuaConfig.h"
#include "net/PackStream.h"

namespace qel {

void ListNetClasses()
{
    static const bool listed = [] {
        lua::AutoCreateLuaConfig::module_luacall_cs_list().Add<PackStream>();
        lua::AutoCreateLuaConfig::module_cs_hotfix_list().Add<PackStream>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
