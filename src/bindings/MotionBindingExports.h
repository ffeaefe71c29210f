// Lists the motion bindings for scripts (the movers, the image spawner with UIMoveClass, the
// pointer followers, the random value and the drip, with native.QelBindCreateAndMoveUI.MoveDirect
// and native.QelBindUIRandomValue.RandomValueType) in AutoCreateLuaConfig.module_luacall_cs_list
// and their hot-patch slots in module_cs_hotfix_list. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListMotionBindingClasses();

} // namespace qel
