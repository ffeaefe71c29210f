/*
 * Adds the camera bindings to the script configuration once per process. The work sits in the
 * initializer of a static local, so the first call does it and later calls pass straight through.
 */
#include "bindings/CameraBindingExports.h"

#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindCameraRenderTexture.h"
#include "bindings/QelBindCameraTouch.h"
#include "bindings/QelBindCameraView.h"
#include "bindings/QelBindFullViewCamera.h"
#include "bindings/QelBindModelRotate.h"
#include "lua/LuaConfig.h"

namespace qel {

void ListCameraBindingClasses()
{
    // If the lambda throws, listed stays uninitialized and the next call runs the whole list again
    // from the top.
    static const bool listed = [] {
        using lua::AutoCreateLuaConfig;
        AutoCreateLuaConfig::AddPatchable<QelBindFullViewCamera>();
        AutoCreateLuaConfig::AddPatchable<QelBindCameraTouch>();
        AutoCreateLuaConfig::AddPatchable<QelBindCameraView>();
        AutoCreateLuaConfig::AddPatchable<QelBindCameraRenderTexture>();
        // The enum is chained to the class entry, which is why scripts reach it through
        // QelBindModelRotate.
        AutoCreateLuaConfig::AddPatchable<QelBindModelRotate>().Enum<RotateDirection>("RotateDirection");
        return true;
    }();
    (void)listed;
}

} // namespace qel
