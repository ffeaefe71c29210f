/*
 * Registers four component types in the registry it is handed and keeps no state itself, so the
 * result lives in the caller's registry.
 */
#include "content/ContentTypes.h"

#include "content/HotService.h"
#include "content/LoadStandard.h"
#include "content/ResourcesManager.h"
#include "content/TextureTemplate.h"

namespace qel {

void RegisterContentTypes(engine::TypeRegistry& registry)
{
    registry.Register<ResourcesManager>();
    registry.Register<TextureTemplate>();
    registry.Register<LoadStandard>();
    registry.Register<HotService>();
}

} // namespace qel
