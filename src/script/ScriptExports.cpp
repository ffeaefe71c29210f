#include "script/ScriptExports.h"

#include "lua/LuaConfig.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"
#include "script/ShareObject.h"

namespace qel {

void ListScriptClasses()
{
    static const bool listed = [] {
        lua::ExportList& exports = lua::AutoCreateLuaConfig::module_luacall_cs_list();
        exports.Add<EventManager>();
        exports.Add<ShareObject>();
        exports.Add<LuaLoader>();
        lua::HotfixList& slots = lua::AutoCreateLuaConfig::module_cs_hotfix_list();
        slots.Add<EventManager>();
        slots.Add<ShareObject>();
        slots.Add<LuaLoader>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
