#include "ui/WidgetExports.h"

#include "lua/LuaConfig.h"
#include "ui/Annulus.h"
#include "ui/LayerManager.h"
#include "ui/UIGradient.h"

namespace qel {

void ListWidgetClasses()
{
    static const bool listed = [] {
        lua::ExportList& exports = lua::AutoCreateLuaConfig::module_luacall_cs_list();
        exports.Add<LayerManager>();
        exports.Add<Annulus>().Enum<Annulus::ShapeType>("ShapeType").Enum<Annulus::OriginType>("OriginType");
        exports.Add<UIGradient>();
        lua::HotfixList& slots = lua::AutoCreateLuaConfig::module_cs_hotfix_list();
        slots.Add<LayerManager>();
        slots.Add<Annulus>();
        slots.Add<UIGradient>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
