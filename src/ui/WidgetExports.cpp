#include "ui/WidgetExports.h"

#include "lua/LuaConfig.h"
#include "ui/Annulus.h"
#include "ui/LayerManager.h"
#include "ui/UIGradient.h"

namespace qel {

void ListWidgetClasses()
{
    static const bool listed = [] {
        lua::AutoCreateLuaConfig::AddPatchable<LayerManager>();
        lua::AutoCreateLuaConfig::AddPatchable<Annulus>()
            .Enum<Annulus::ShapeType>("ShapeType")
            .Enum<Annulus::OriginType>("OriginType");
        lua::AutoCreateLuaConfig::AddPatchable<UIGradient>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
