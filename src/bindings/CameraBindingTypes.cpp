/*
 * Enters the camera bindings in whichever registry the caller passes. No once-only guard stands
 * here, so each call registers them again.
 */
#include "bindings/CameraBindingTypes.h"

#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindCameraRenderTexture.h"
#include "bindings/QelBindCameraTouch.h"
#include "bindings/QelBindCameraView.h"
#include "bindings/QelBindFullViewCamera.h"
#include "bindings/QelBindModelRotate.h"

namespace qel {

void RegisterCameraBindingTypes(engine::TypeRegistry& registry)
{
    // These are the same five classes that ListCameraBindingClasses lists for scripts; the two
    // lists are kept by hand.
    registry.Register<QelBindFullViewCamera>();
    registry.Register<QelBindCameraTouch>();
    registry.Register<QelBindCameraView>();
    registry.Register<QelBindCameraRenderTexture>();
    registry.Register<QelBindModelRotate>();
}

} // namespace qel
