// A texture a camera draws into instead of the screen: its size in pixels, its depth-buffer bits
// and its pixels as plain RGBA bytes (headless, nothing draws into them; they start black).
// Shared through std::shared_ptr by the cameras and images that use it; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Asset.h"

namespace qel::engine {

class RenderTexture final : public Asset {
    QEL_CLASS(RenderTexture, (Asset), (get_width, get_height, get_depth, IsCreated, Create, Release), (), ())

    // Sizes must be positive; anything else is refused with an exception.
    RenderTexture(int width, int height, int depth = 24);

    std::string_view GetTypeName() const override { return TypeName; }
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    int get_depth() const { return depth_; }
    bool IsCreated() const { return !pixels_.empty(); }
    // Allocates the pixels (done on first use too); Release frees them.
    void Create();
    void Release() { pixels_ = {}; }
    // Four bytes per pixel, rows from the bottom up.
    std::vector<std::uint8_t>& Pixels();

private:
    int width_;
    int height_;
    int depth_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace qel::engine
