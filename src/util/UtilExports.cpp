#include "util/UtilExports.h"

#include "engine/GameObject.h"
#include "lua/LuaConfig.h"
#include "util/RawImageHelper.h"
#include "util/Util.h"

namespace qel {

void ListUtilClasses()
{
    static const bool listed = [] {
        lua::AutoCreateLuaConfig::AddPatchable<Util>();
        lua::AutoCreateLuaConfig::AddPatchable<RawImageHelper>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
