#include "bindings/ProcedureBindingTypes.h"

#include "binding/QelBindingRoot.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindProcedure.h"
#include "bindings/TimelinePlayableAsset.h"
#include "engine/TypeRegistry.h"
#include "engine/media/ClipTypeRegistry.h"

namespace qel {

void RegisterProcedureBindingTypes(engine::TypeRegistry& registry)
{
    registry.Register<QelBindProcedure>();
    engine::ClipTypeRegistry::Default().Register<TimelinePlayableAsset>();
}

} // namespace qel
