/*
 * Registers the content classes for scripts through one guarded static.
 */
#include "content/ContentExports.h"

#include "content/HotDownloadHandler.h"
#include "content/ResourcesManager.h"
#include "content/TextureTemplate.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListContentClasses()
{
    // The initializer runs at the first call only, so repeated calls add no second entries;
    // scripts construct HotDownloadHandler through Create.
    static const bool listed = [] {
        lua::AutoCreateLuaConfig::AddPatchable<HotDownloadHandler>().Constructor<&HotDownloadHandler::Create>();
        lua::AutoCreateLuaConfig::AddPatchable<ResourcesManager>();
        lua::AutoCreateLuaConfig::AddPatchable<TextureTemplate>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
