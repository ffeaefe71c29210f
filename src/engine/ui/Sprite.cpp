/*
 * Ties a pixel region to a shared texture and reads alpha from it. Both Create overloads end in
 * the constructor, which refuses a missing texture and a region that is empty or reaches outside
 * it, so AlphaAt can use the texture without a null check.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace qel::engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Asset(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit)
{
    // Tests the member because the parameter has already been moved from; the name is read back
    // through get_name for the same reason.
    if (!texture_)
        throw std::invalid_argument(fmt::format("sprite '{}' needs a texture", get_name()));
    // Phrased as what must hold, so a NaN in the region fails a comparison and is refused.
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                        rect.x + rect.width <= static_cast<float>(texture_->get_width()) &&
                        rect.y + rect.height <= static_cast<float>(texture_->get_height());
    if (!inside)
        throw std::invalid_argument(fmt::format("sprite '{}': the region {},{} {}x{} is not inside its {}x{} texture", get_name(),
                                                rect.x, rect.y, rect.width, rect.height, texture_->get_width(),
                                                texture_->get_height()));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
{
    // The name must be taken before the texture is moved; a null texture passes through here and
    // is refused by the constructor.
    std::string name = texture ? texture->get_name() : std::string();
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture)
{
    if (!texture)
        throw std::invalid_argument("a sprite needs a texture");
    Rect whole{0, 0, static_cast<float>(texture->get_width()), static_cast<float>(texture->get_height())};
    return Create(std::move(texture), whole);
}

float Sprite::AlphaAt(Vector2 uv) const
{
    const float x = rect_.x + uv.x * rect_.width;
    const float y = rect_.y + uv.y * rect_.height;
    // A uv of exactly 1 would land one pixel past the region: with x 10 and width 20 it gives 30,
    // cut to 29. Only the upper side is limited.
    const int px = std::min(static_cast<int>(std::floor(x)), static_cast<int>(rect_.x + rect_.width) - 1);
    const int py = std::min(static_cast<int>(std::floor(y)), static_cast<int>(rect_.y + rect_.height) - 1);
    return texture_->GetPixel(px, py).a;
}

} // namespace qel::engine
