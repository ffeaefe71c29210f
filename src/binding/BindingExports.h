// Lists the binding core's classes for scripts: QelBinding, QelBindingRoot, QelBindingTable,
// QelItemRoot, QelSceneRoot and the value kinds (with native.QelBindBoolen.EmCheckType) in
// AutoCreateLuaConfig.module_luacall_cs_list, their hot-patch slots in module_cs_hotfix_list.
// Environments read the lists when they are created, so the player lists these before the script
// host starts one. Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListBindingClasses();

} // namespace qel
