// Lists the camera bindings for scripts (free view, touch, viewpoints, render-to-texture and
// model rotation, with native.QelBindModelRotate.RotateDirection) in
// AutoCreateLuaConfig.module_luacall_cs_list and their hot-patch slots in module_cs_hotfix_list.
// Listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListCameraBindingClasses();

} // namespace qel
