/*
 * Adds the script layer's two component types to the type registry that the caller passes in.
 */
#include "script/ScriptTypes.h"

#include "engine/TypeRegistry.h"
#include "script/LuaLoader.h"
#include "script/ShareObject.h"

namespace qel {

void RegisterScriptTypes(engine::TypeRegistry& registry)
{
    registry.Register<ShareObject>();
    registry.Register<LuaLoader>();
}

} // namespace qel
