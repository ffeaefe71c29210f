/*
 * Enters the media bindings in the caller's registry, one explicit line per class. It keeps no
 * state of its own, so a repeated call goes through the whole list again and leaves duplicates to
 * the registry.
 */
#include "bindings/MediaBindingTypes.h"

#include "bindings/QelBindAnimatorPause.h"
#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindAudioPlayControl.h"
#include "bindings/QelBindAudioPlayer.h"
#include "bindings/QelBindLoadingAnimation.h"
#include "bindings/QelBindPlayAnimation.h"
#include "bindings/QelBindPlayAnimatorFixed.h"
#include "bindings/QelBindPlayAnimatorWithClipName.h"
#include "bindings/QelBindPlayFixedAnimation.h"
#include "bindings/QelBindPlayMovie.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace qel {

void RegisterMediaBindingTypes(engine::TypeRegistry& registry)
{
    // This list is wider than the one in ListMediaBindingClasses: it holds those seven classes and
    // two more, so a class found here is not necessarily open to scripts.
    registry.Register<QelBindAudioPlayer>();
    registry.Register<QelBindAudioPlayControl>();
    registry.Register<QelBindPlayMovie>();
    registry.Register<QelBindPlayAnimation>();
    registry.Register<QelBindPlayAnimatorFixed>();
    registry.Register<QelBindPlayAnimatorWithClipName>();
    registry.Register<QelBindPlayFixedAnimation>();
    registry.Register<QelBindAnimatorPause>();
    registry.Register<QelBindLoadingAnimation>();
}

} // namespace qel
