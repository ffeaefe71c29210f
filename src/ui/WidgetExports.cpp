/*
 * Adds the UI classes that scripts may use to the Lua configuration, one AddPatchable call per
 * class, with nested enumerations chained onto the class they belong to. The whole list is built
 * inside the initializer of a local static, which is what makes repeated calls harmless. Being
 * listed here is separate from being registered for scenes, which RegisterWidgetTypes does.
 */
#include "ui/WidgetExports.h"

#include "lua/LuaConfig.h"
#include "ui/Annulus.h"
#include "ui/AutomaticContent.h"
#include "ui/CanvasScalerAdjust.h"
#include "ui/CanvasPanel.h"
#include "ui/FloatPanel.h"
#include "ui/HotPanel.h"
#include "ui/GridChild.h"
#include "ui/ItemBehaviourHelper.h"
#include "ui/ItemEventInterface.h"
#include "ui/QelGrid2D.h"
#include "ui/UIItemList.h"
#include "ui/UIObject.h"
#include "ui/LayerManager.h"
#include "ui/LrregularButton.h"
#include "ui/OnPointerEventSetObjActive.h"
#include "ui/TextAutoSetTime.h"
#include "ui/UIGradient.h"
#include "ui/UILuaPanel.h"
#include "ui/WordPanel.h"

namespace qel {

void ListWidgetClasses()
{
    // A function-local static is initialized once, on the first call, so later calls skip the
    // block. The returned true only gives the static a value.
    static const bool listed = [] {
        // Enum applies to the class added just before it in the chain, so it must stay attached to
        // that class's AddPatchable.
        lua::AutoCreateLuaConfig::AddPatchable<CanvasPanel>().Enum<EmCameraType>("EmCameraType");
        lua::AutoCreateLuaConfig::AddPatchable<FloatPanel>();
        lua::AutoCreateLuaConfig::AddPatchable<HotPanel>();
        lua::AutoCreateLuaConfig::AddPatchable<LayerManager>().Enum<EmHierarchy>("EmHierarchy");
        lua::AutoCreateLuaConfig::AddPatchable<UILuaPanel>();
        lua::AutoCreateLuaConfig::AddPatchable<UIPanel>();
        lua::AutoCreateLuaConfig::AddPatchable<WordPanel>();
        lua::AutoCreateLuaConfig::AddPatchable<Annulus>()
            .Enum<Annulus::ShapeType>("ShapeType")
            .Enum<Annulus::OriginType>("OriginType");
        lua::AutoCreateLuaConfig::AddPatchable<UIGradient>();
        lua::AutoCreateLuaConfig::AddPatchable<LrregularButton>();
        lua::AutoCreateLuaConfig::AddPatchable<TextAutoSetTime>().Enum<TimeType>("TimeType");
        lua::AutoCreateLuaConfig::AddPatchable<OnPointerEventSetObjActive>();
        lua::AutoCreateLuaConfig::AddPatchable<CanvasScalerAdjust>();
        lua::AutoCreateLuaConfig::AddPatchable<AutomaticContent>();
        lua::AutoCreateLuaConfig::AddPatchable<ItemBehaviourHelper>();
        // UIItemList holds this as a shared pointer set by code, so it is listed for scripts but
        // has no entry in RegisterWidgetTypes.
        lua::AutoCreateLuaConfig::AddPatchable<ItemEventInterface>();
        lua::AutoCreateLuaConfig::AddPatchable<UIItemCommon>();
        lua::AutoCreateLuaConfig::AddPatchable<UIItemList>();
        lua::AutoCreateLuaConfig::AddPatchable<UIObject>();
        lua::AutoCreateLuaConfig::AddPatchable<GridChild>();
        lua::AutoCreateLuaConfig::AddPatchable<QelGrid2D>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
