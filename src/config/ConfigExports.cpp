#include "config/ConfigExports.h"

#include "config/LanguageManager.h"
#include "config/TextTranslate.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListConfigClasses()
{
    static const bool listed = [] {
        lua::ExportList& exports = lua::AutoCreateLuaConfig::module_luacall_cs_list();
        exports.Add<LanguageManager>();
        exports.Add<TextTranslate>();
        lua::HotfixList& slots = lua::AutoCreateLuaConfig::module_cs_hotfix_list();
        slots.Add<LanguageManager>();
        slots.Add<TextTranslate>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
