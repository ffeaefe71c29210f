// Registers the component types of the script host and event bus (ShareObject, LuaLoader) so
// that scenes and templates can name them. Called once at start-up; registering twice is harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterScriptTypes(engine::TypeRegistry& registry);

} // namespace qel
