#include "util/UtilExports.h"

#include "engine/GameObject.h"
#include "lua/LuaConfig.h"
#include "util/RawImageHelper.h"
#include "util/Util.h"

namespace qel {

void ListUtilClasses()
{
    static const bool listed = [] {
        lua::ExportList& exports = lua::AutoCreateLuaConfig::module_luacall_cs_list();
        exports.Add<Util>();
        exports.Add<RawImageHelper>();
        lua::HotfixList& slots = lua::AutoCreateLuaConfig::module_cs_hotfix_list();
        slots.Add<Util>();
        slots.Add<RawImageHelper>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
