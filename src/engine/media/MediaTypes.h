// Registers the media and physics component types (audio source, video player, timeline
// director, animation, animator, renderers, terrain, colliders) so that templates and scenes can
// name them. The player calls it once at start-up; registering twice is harmless.
#pragma once

namespace qel::engine {

class TypeRegistry;

void RegisterMediaTypes(TypeRegistry& registry);

} // namespace qel::engine
