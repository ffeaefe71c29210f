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
    static const bool listed = [] {
        lua::ExportList& exports = lua::AutoCreateLuaConfig::module_luacall_cs_list();
        exports.Add<DownloadCanvas>();
        exports.Add<GetRecord>();
        exports.Add<HttpController>();
        exports.Add<PostRecord>();
        exports.Add<PutRecord>();
        exports.Add<WarningCanvas>();
        exports.Add<Webrequest>().Enum<EmHttpVerb>("EmHttpVerb");
        lua::HotfixList& slots = lua::AutoCreateLuaConfig::module_cs_hotfix_list();
        slots.Add<DownloadCanvas>();
        slots.Add<GetRecord>();
        slots.Add<HttpController>();
        slots.Add<PostRecord>();
        slots.Add<PutRecord>();
        slots.Add<WarningCanvas>();
        slots.Add<Webrequest>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
