// Lists the scene helpers that scripts may reach (CameraRangeMove, LightingDataControl,
// BezierCurve, CharAnimation, LookAtCamera, the main-camera billboard as MainCameraBillboard and
// SceneObj) in AutoCreateLuaConfig's class list and their hot-patch slots. Listing again does
// nothing. Main thread only.
#pragma once

namespace qel {

void ListSceneClasses();

} // namespace qel
