/*
 * Lists the request components, the session controller and the canvases as patchable from Lua,
 * together with the request verb enum.
 */
#include "records/RecordsExports.h"

#include "lua/LuaConfig.h"
#include "records/DownloadCanvas.h"
#include "records/GetRecord.h"
#include "records/HttpController.h"
#include "records/PostRecord.h"
#include "records/PutRecord.h"
#include "records/WarningCanvas.h"
#include "records/Webrequest.h"

namespace qel {

void ListRecordsClasses()
{
    // The static's initialiser runs on the first call only, so later calls add nothing twice. A
    // class left out of this list is not made patchable here.
    static const bool listed = [] {
        lua::AutoCreateLuaConfig::AddPatchable<DownloadCanvas>();
        lua::AutoCreateLuaConfig::AddPatchable<GetRecord>();
        lua::AutoCreateLuaConfig::AddPatchable<HttpController>();
        lua::AutoCreateLuaConfig::AddPatchable<PostRecord>();
        lua::AutoCreateLuaConfig::AddPatchable<PutRecord>();
        lua::AutoCreateLuaConfig::AddPatchable<WarningCanvas>();
        lua::AutoCreateLuaConfig::AddPatchable<Webrequest>().Enum<EmHttpVerb>("EmHttpVerb");
        return true;
    }();
    (void)listed;
}

} // namespace qel
