#include "script/ScriptExports.h"

#include "lua/LuaConfig.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"

namespace qel {

void ListScriptClasses()
{
    static const bool listed = [] {
        lua::ExportList& exports = lua::AutoCreateLuaConfig::module_luacall_cs_list();
        exports.Add<EventManager>();
        exports.Add<LuaLoader>();
        lua::AutoCreateLuaConfig::module_cs_hotfix_list().Add<LuaLoader>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
