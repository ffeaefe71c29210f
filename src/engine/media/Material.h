// How a surface would be drawn: the shader's name, a colour and named texture properties
// ("mainTexture" among them). Plain data: nothing is drawn. Shared by the renderers that use it;
// main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace qel::engine {

class Material final : public Asset {
    QEL_CLASS(Material, (Asset),
              (shaderName, color, get_mainTexture, set_mainTexture, GetTexture, SetTexture, HasTexture,
               GetTexturePropertyNames),
              (), ())

    static constexpr std::string_view MainTexture = "mainTexture";

    Material(std::string name, std::string shader);

    std::string_view GetTypeName() const override { return TypeName; }

    std::string shaderName;
    Color color{1, 1, 1, 1};

    // A Texture2D or a RenderTexture; null when the property has none.
    std::shared_ptr<Asset> GetTexture(std::string_view property) const;
    // Sets or (with null) clears a texture property; anything but a Texture2D or a RenderTexture
    // is refused with std::invalid_argument.
    void SetTexture(const std::string& property, std::shared_ptr<Asset> texture);
    bool HasTexture(std::string_view property) const { return textures_.find(property) != textures_.end(); }
    std::vector<std::string> GetTexturePropertyNames() const;
    std::shared_ptr<Asset> get_mainTexture() const { return GetTexture(MainTexture); }
    void set_mainTexture(std::shared_ptr<Asset> texture) { SetTexture(std::string(MainTexture), std::move(texture)); }

private:
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> textures_;
};

} // namespace qel::engine
