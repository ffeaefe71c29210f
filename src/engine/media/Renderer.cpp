/*
 * Sets the first material, adding it to an empty list and leaving later ones alone.
 */
#include "engine/media/Renderer.h"

namespace qel::engine {

void Renderer::set_sharedMaterial(std::shared_ptr<Material> material)
{
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
}

} // namespace qel::engine
