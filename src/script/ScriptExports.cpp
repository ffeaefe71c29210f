/*
 * Registers the script-facing classes once per process, through a static's initializer.
 */
#include "script/ScriptExports.h"

#include "lua/LuaConfig.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"
#include "script/ShareObject.h"

namespace qel {

void ListScriptClasses()
{
    // If a registration throws, the static stays uninitialized and the next call retries.
    static const bool listed = [] {
        lua::AutoCreateLuaConfig::AddPatchable<EventManager>();
        lua::AutoCreateLuaConfig::AddPatchable<ShareObject>();
        lua::AutoCreateLuaConfig::AddPatchable<LuaLoader>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
