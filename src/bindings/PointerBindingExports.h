// Lists the pointer, drag and collision bindings for scripts (in
// AutoCreateLuaConfig.module_luacall_cs_list) with their hot-patch slots (module_cs_hotfix_list),
// and their enumerations as native.QelBindIPointerInterface.EmPointerEventType and
// native.QelBindObject2DEvent.EmEventType. Environments read the lists when they are created, so
// the player lists these before the script host starts one. Listing again does nothing. Main
// thread only.
#pragma once

namespace qel {

void ListPointerBindingClasses();

} // namespace qel
