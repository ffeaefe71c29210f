/*
 * Looks up sprites and textures by name through one shared linear search over the template's
 * lists.
 */
#include "content/TextureTemplate.h"

#include <algorithm>

namespace qel {

namespace {

template <class T>
std::shared_ptr<T> FirstNamed(const std::vector<std::shared_ptr<T>>& list, std::string_view name)
{
    // Empty list entries are skipped, and with duplicate names the earliest wins; no match gives
    // null.
    auto found = std::ranges::find_if(list, [name](const auto& item) { return item && item->get_name() == name; });
    return found == list.end() ? nullptr : *found;
}

} // namespace

TextureTemplate::TextureTemplate()
{
    QEL_HOTFIX_CTOR(void());
}

std::shared_ptr<engine::Sprite> TextureTemplate::GetSprite(std::string_view name) const
{
    return FirstNamed(SpriteList, name);
}

std::shared_ptr<engine::Texture2D> TextureTemplate::GetTexture(std::string_view name) const
{
    return FirstNamed(TextureList, name);
}

} // namespace qel
