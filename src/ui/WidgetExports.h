// Lists the UI manager's, the panels' and the drawing widgets' classes for scripts: LayerManager
// (with native.LayerManager.EmHierarchy), UIPanel, CanvasPanel (with .EmCameraType), FloatPanel,
// WordPanel, UILuaPanel, HotPanel, Annulus, UIGradient, LrregularButton, TextAutoSetTime (with
// .TimeType) and OnPointerEventSetObjActive in AutoCreateLuaConfig.module_luacall_cs_list, their hot-patch slots in
// module_cs_hotfix_list. Environments read the lists when they are created, so the player lists
// these before the script host starts one. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListWidgetClasses();

} // namespace qel
