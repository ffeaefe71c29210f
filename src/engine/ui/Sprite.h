// A region of a texture drawn by images: the texture, the region in pixels, the pivot (0..1 of
// the region) and how many pixels make one unit. Shared through std::shared_ptr; main thread.
#pragma once

#include <memory>

#include "engine/RectTransform.h"
#include "engine/ui/Texture2D.h"

namespace qel::engine {

class Sprite final : public Asset {
    QEL_CLASS(Sprite, (Asset), (get_texture, get_rect, get_pivot, get_pixelsPerUnit), (), ())

    // rect must lie inside the texture; a region outside it throws.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

    std::string_view GetTypeName() const override { return TypeName; }
    const std::shared_ptr<Texture2D>& get_texture() const { return texture_; }
    Rect get_rect() const { return rect_; }
    Vector2 get_pivot() const { return pivot_; }
    float get_pixelsPerUnit() const { return pixelsPerUnit_; }
    // The alpha at a point given as 0..1 of the region.
    float AlphaAt(Vector2 uv) const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

} // namespace qel::engine
