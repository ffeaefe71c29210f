/*
 * Enters the concrete UI component types in the engine's type registry, in one flat run of calls
 * with no state of its own. The set differs from the one ListWidgetClasses gives to scripts:
 * Typewriter and ClickHide, for instance, are registered here but not listed there, so a new
 * widget may need a line in both.
 */
#include "ui/WidgetTypes.h"

#include "binding/QelBindingRoot.h"
#include "engine/TypeRegistry.h"
#include "ui/Annulus.h"
#include "ui/AutomaticContent.h"
#include "ui/CanvasScalerAdjust.h"
#include "ui/DragPanelSizeAdjust.h"
#include "ui/RefreshLayout.h"
#include "ui/CanvasPanel.h"
#include "ui/ClickHide.h"
#include "ui/FloatPanel.h"
#include "ui/HotPanel.h"
#include "ui/GridChild.h"
#include "ui/ItemBehaviourHelper.h"
#include "ui/QelGrid2D.h"
#include "ui/UIItemList.h"
#include "ui/UIObject.h"
#include "ui/LayerManager.h"
#include "ui/LrregularButton.h"
#include "ui/OnPointerEventSetObjActive.h"
#include "ui/SmoothProgressBar.h"
#include "ui/TextAutoSetTime.h"
#include "ui/TextAutoSetTimeYMD.h"
#include "ui/Typewriter.h"
#include "ui/UIGradient.h"
#include "ui/UILuaPanel.h"
#include "ui/WordPanel.h"

namespace qel {

void RegisterWidgetTypes(engine::TypeRegistry& registry)
{
    registry.Register<Annulus>();
    registry.Register<UIGradient>();
    registry.Register<LayerManager>();
    registry.Register<SmoothProgressBar>();
    registry.Register<HotPanel>();
    registry.Register<Typewriter>();
    registry.Register<TextAutoSetTime>();
    registry.Register<TextAutoSetTimeYMD>();
    registry.Register<LrregularButton>();
    registry.Register<ClickHide>();
    registry.Register<OnPointerEventSetObjActive>();
    registry.Register<CanvasPanel>();
    registry.Register<FloatPanel>();
    registry.Register<WordPanel>();
    // UIPanel, the base of this class and WordPanel, has no entry: its constructor is protected,
    // so it cannot be created by itself.
    registry.Register<UILuaPanel>();
    registry.Register<CanvasScalerAdjust>();
    registry.Register<DragPanelSizeAdjust>();
    registry.Register<RefreshLayout>();
    registry.Register<AutomaticContent>();
    // UIItemList looks for this type and ItemBehaviourHelper on its items with GetComponent, so
    // item templates need to be able to name both.
    registry.Register<UIItemCommon>();
    registry.Register<ItemBehaviourHelper>();
    registry.Register<UIItemList>();
    registry.Register<UIObject>();
    registry.Register<GridChild>();
    registry.Register<QelGrid2D>();
}

} // namespace qel
