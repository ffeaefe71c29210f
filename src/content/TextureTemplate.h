// Sprites and textures set on a scene object, looked up by name by scripts and the sprite
// binding. A component; its lists come from the scene or template. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "lua/HotfixSlot.h"

namespace qel {

class TextureTemplate final : public engine::Component {
    QEL_CLASS(TextureTemplate, (engine::Component), (SpriteList, TextureList, GetSprite, GetTexture), (), ())
    QEL_HOTFIX_CLASS(TextureTemplate, void())

    TextureTemplate();

    std::vector<std::shared_ptr<engine::Sprite>> SpriteList;
    std::vector<std::shared_ptr<engine::Texture2D>> TextureList;

    // The first of that name in list order; none when there is none.
    std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const;
    std::shared_ptr<engine::Texture2D> GetTexture(std::string_view name) const;
};

} // namespace qel
