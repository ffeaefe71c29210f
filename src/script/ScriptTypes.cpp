#include "script/ScriptTypes.h"

#include "engine/TypeRegistry.h"
#include "script/ShareObject.h"

namespace qel {

void RegisterScriptTypes(engine::TypeRegistry& registry)
{
    registry.Register<ShareObject>();
}

} // namespace qel
