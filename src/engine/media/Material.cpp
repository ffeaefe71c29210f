/*
 * Keeps a material's textures in a map by property name, with SetTexture as the gate that decides
 * what gets in.
 */
#include "engine/media/Material.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/ui/RenderTexture.h"
#include "engine/ui/Texture2D.h"

namespace qel::engine {

Material::Material(std::string name, std::string shader) : Asset(std::move(name)), shaderName(std::move(shader)) {}

std::shared_ptr<Asset> Material::GetTexture(std::string_view property) const
{
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Asset> texture)
{
    // Null erases the entry rather than being stored, because HasTexture and
    // GetTexturePropertyNames go by the key alone.
    if (!texture) {
        textures_.erase(property);
        return;
    }
    // This check runs before the map is touched, so a refused texture leaves the property's
    // earlier one in place.
    if (!std::dynamic_pointer_cast<Texture2D>(texture) && !std::dynamic_pointer_cast<RenderTexture>(texture))
        throw std::invalid_argument(fmt::format("material \"{}\": {} \"{}\" is not a texture for \"{}\"", get_name(),
                                                texture->GetTypeName(), texture->get_name(), property));
    textures_[property] = std::move(texture);
}

std::vector<std::string> Material::GetTexturePropertyNames() const
{
    std::vector<std::string> names;
    for (auto& [name, texture] : textures_)
        names.push_back(name);
    return names;
}

} // namespace qel::engine
