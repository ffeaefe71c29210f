// Registers the scoring components so that scenes and templates can name them. Called once at
// start-up; registering twice is harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterScoringTypes(engine::TypeRegistry& registry);

} // namespace qel
