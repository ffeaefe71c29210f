#include "launch/LaunchTypes.h"

#include "engine/TypeRegistry.h"
#include "launch/ReceiveMessage.h"
#include "launch/StartParam.h"

namespace qel {

void RegisterLaunchTypes(engine::TypeRegistry& registry)
{
    registry.Register<ReceiveMessage>();
    registry.Register<StartParam>();
}

} // namespace qel
