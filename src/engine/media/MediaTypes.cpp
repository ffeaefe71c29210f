/*
 * Adds the concrete media and physics component types to the registry it is given, one call per
 * type.
 */
#include "engine/media/MediaTypes.h"

#include "engine/TypeRegistry.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/BoxCollider.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/PlayableDirector.h"
#include "engine/media/SphereCollider.h"
#include "engine/media/Terrain.h"
#include "engine/media/VideoPlayer.h"

namespace qel::engine {

// A new component type needs its own line here. The bases Renderer and Collider are left out; only
// the types derived from them are entered.
void RegisterMediaTypes(TypeRegistry& registry)
{
    registry.Register<AudioSource>();
    registry.Register<VideoPlayer>();
    registry.Register<PlayableDirector>();
    registry.Register<Animation>();
    registry.Register<Animator>();
    registry.Register<MeshRenderer>();
    registry.Register<Terrain>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
}

} // namespace qel::engine
