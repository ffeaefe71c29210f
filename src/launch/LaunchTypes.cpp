/*
 * Registers four launch types with the type registry its caller passes in, among them
 * ReceiveMessage, the component that takes the host's launch message.
 */
#include "launch/LaunchTypes.h"

#include "engine/TypeRegistry.h"
#include "launch/BranchController.h"
#include "launch/Init.h"
#include "launch/ReceiveMessage.h"
#include "launch/StartParam.h"

namespace qel {

void RegisterLaunchTypes(engine::TypeRegistry& registry)
{
    registry.Register<BranchController>();
    registry.Register<Init>();
    registry.Register<ReceiveMessage>();
    registry.Register<StartParam>();
}

} // namespace qel
