/*
 * Adds LanguageManager and TextTranslate to the script configuration on the first call; the static
 * flag makes later calls do nothing.
 */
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
        lua::AutoCreateLuaConfig::AddPatchable<LanguageManager>();
        lua::AutoCreateLuaConfig::AddPatchable<TextTranslate>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
