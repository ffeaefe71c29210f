/*
 * Adds the scene classes to the script configuration, at most once per process however often it is
 * called.
 */
#include "scene/SceneExports.h"

#include "lua/LuaConfig.h"
#include "scene/BezierCurve.h"
#include "scene/CameraRangeMove.h"
#include "scene/CharAnimation.h"
#include "scene/LightingDataControl.h"
#include "scene/LookAtCamera.h"
#include "scene/MainCameraBillboard.h"
#include "scene/SceneObj.h"

namespace qel {

void ListSceneClasses()
{
    // The work sits in the initializer of a local static, which C++ runs on the first call only;
    // the value itself carries no information.
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<CameraRangeMove>();
        AutoCreateLuaConfig::AddPatchable<LightingDataControl>();
        AutoCreateLuaConfig::AddPatchable<BezierCurve>();
        AutoCreateLuaConfig::AddPatchable<CharAnimation>();
        AutoCreateLuaConfig::AddPatchable<LookAtCamera>();
        AutoCreateLuaConfig::AddPatchable<MainCameraBillboard>();
        AutoCreateLuaConfig::AddPatchable<SceneObj>();
        return true;
    }();
    (void)listed;
}

} // namespace qel
