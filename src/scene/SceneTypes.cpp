/*
 * Enters the scene components into the registry it is given. No state is kept here, so every
 * registry that is to know these types needs its own call.
 */
#include "scene/SceneTypes.h"

#include "scene/AnimatorMount.h"
#include "scene/BezierCurve.h"
#include "scene/CameraRangeMove.h"
#include "scene/CharAnimation.h"
#include "scene/LightingDataControl.h"
#include "scene/LookAtCamera.h"
#include "scene/MainCameraBillboard.h"
#include "scene/Rotate.h"
#include "scene/SelfDestroy.h"
#include "scene/TerrainResolutionAdjust.h"

namespace qel {

void RegisterSceneTypes(engine::TypeRegistry& registry)
{
    registry.Register<CameraRangeMove>();
    registry.Register<LightingDataControl>();
    registry.Register<TerrainResolutionAdjust>();
    registry.Register<BezierCurve>();
    registry.Register<AnimatorMount>();
    registry.Register<CharAnimation>();
    registry.Register<LookAtCamera>();
    // Goes in under its own constant rather than the plain Register call, which keeps it apart
    // from the LookAtCamera class above.
    registry.RegisterAs<MainCameraBillboard>(MainCameraBillboard::RegisteredName);
    registry.Register<Rotate>();
    registry.Register<SelfDestroy>();
}

} // namespace qel
