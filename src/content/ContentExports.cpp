#include "content/ContentExports.h"

#include "content/ResourcesManager.h"
#include "content/TextureTemplate.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListContentClasses()
{
    static const bool listed = [] {
        lua::ExportList& exports = lua::AutoCreateLuaConfig::module_luacall_cs_list();
        exports.Add<ResourcesManager>();
        exports.Add<TextureTemplate>();
        lua::HotfixList& slots = lua::AutoCreateLuaConfig::module_cs_hotfix_list();
        slots.Add<ResourcesManager>();
        slots.Add<TextureTemplate>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
