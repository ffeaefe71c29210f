/*
 * Enters the motion bindings in the registry the caller passes. Nothing here remembers an earlier
 * call, so a second registry can be filled in the same way.
 */
#include "bindings/MotionBindingTypes.h"

#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindCreateAndMoveUI.h"
#include "bindings/QelBindFollowMouseWoldPosition.h"
#include "bindings/QelBindMoveToTarget.h"
#include "bindings/QelBindUIFollowMouse.h"
#include "bindings/QelBindUIMoveToTarget.h"
#include "bindings/QelBindUIMoveToTargets.h"
#include "bindings/QelBindUIRandomValue.h"
#include "bindings/QelBindVenousTransfusionDropLiquid.h"
#include "bindings/UIMoveClass.h"
#include "engine/ui/Canvas.h"

namespace qel {

void RegisterMotionBindingTypes(engine::TypeRegistry& registry)
{
    // The same nine classes, in the same order, appear in ListMotionBindingClasses. The lists are
    // separate, so a binding meant for both scenes and scripts must be added to each.
    registry.Register<QelBindUIMoveToTarget>();
    registry.Register<QelBindUIMoveToTargets>();
    registry.Register<QelBindMoveToTarget>();
    registry.Register<QelBindCreateAndMoveUI>();
    registry.Register<UIMoveClass>();
    registry.Register<QelBindUIFollowMouse>();
    registry.Register<QelBindFollowMouseWoldPosition>();
    registry.Register<QelBindUIRandomValue>();
    registry.Register<QelBindVenousTransfusionDropLiquid>();
}

} // namespace qel
