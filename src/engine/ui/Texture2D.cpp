/*
 * Holds an image as one byte array, four bytes a pixel, and converts it from and to PNG, turning
 * the row order round each way. Decoded and code-made textures go through the same constructor,
 * which fixes the size and the array's length. Pixel reads and writes find their bytes through
 * Offset: reads rely on its clamping, while SetPixel rejects outside coordinates before calling
 * it.
 */
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

// The image codecs are third-party code compiled here once; their warnings are not ours.
#pragma GCC diagnostic push
#ifdef __clang__
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace qel::engine {

Texture2D::Texture2D(std::string name, int width, int height) : Asset(std::move(name)), width_(width), height_(height)
{
    // Offset clamps to width - 1 and height - 1, so it needs at least one pixel each way. The
    // message uses get_name() because name has already been moved from.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(fmt::format("texture '{}' needs a positive size, not {} x {}", get_name(), width, height));
    // Each factor is widened before multiplying, as the product of two int sides can overflow int.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

std::shared_ptr<Texture2D> Texture2D::FromPng(std::string name, std::span<const std::uint8_t> png)
{
    // Both limits matter: 8192 x 2048 is exactly MaxPixels and passes, while 8192 x 8192 keeps to
    // MaxSide but has four times too many pixels. When the header cannot be read, the check is
    // skipped and the decoder below reports the failure.
    int width = 0, height = 0, channels = 0;
    // The header's size is checked first: a small file can claim a picture of gigabytes.
    if (stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels) &&
        (width > MaxSide || height > MaxSide || static_cast<std::int64_t>(width) * height > MaxPixels))
        throw std::runtime_error(fmt::format("texture '{}' is {} x {} pixels, more than the {} x {} (or {} pixels) a texture may have",
                                             name, width, height, MaxSide, MaxSide, MaxPixels));
    // The final 4 asks for RGBA whatever the file holds, which the row size below depends on;
    // channels still receives the file's own count.
    stbi_uc* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!decoded)
        throw std::runtime_error(fmt::format("texture '{}' is not a readable PNG: {}", name, stbi_failure_reason()));
    auto texture = std::make_shared<Texture2D>(std::move(name), width, height);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // PNG rows run from the top; ours from the bottom.
    for (int y = 0; y < height; ++y)
        std::memcpy(texture->pixels_.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    decoded + static_cast<std::size_t>(y) * row, row);
    // The texture has its own copy by now, and the decoder's buffer must be released through stb.
    stbi_image_free(decoded);
    return texture;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture()
{
    // Built on the first call and shared afterwards, so a SetPixel on it shows for every holder.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>("White", 4, 4);
        std::fill(t->pixels_.begin(), t->pixels_.end(), std::uint8_t{255});
        return t;
    }();
    return white;
}

std::size_t Texture2D::Offset(int x, int y) const
{
    // In a 4 x 4 texture, (5, -1) becomes (3, 0), at byte 12.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

Color32 Texture2D::GetPixel32(int x, int y) const
{
    const std::uint8_t* p = pixels_.data() + Offset(x, y);
    return {p[0], p[1], p[2], p[3]};
}

Color Texture2D::GetPixel(int x, int y) const
{
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel(int x, int y, const Color& color)
{
    // Without this check Offset would clamp, and the write would land on an edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range(fmt::format("pixel ({}, {}) is outside texture '{}' ({} x {})", x, y, get_name(), width_, height_));
    const Color32 c = Color32::From(color);
    std::uint8_t* p = pixels_.data() + Offset(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    // With width 4, u = 0.5 reads column 2; u = 1 gives column 4, which Offset clamps to 3.
    return GetPixel(static_cast<int>(std::floor(u * static_cast<float>(width_))),
                    static_cast<int>(std::floor(v * static_cast<float>(height_))));
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const
{
    std::vector<std::uint8_t> png;
    const int stride = width_ * 4;
    // Written from the top row down: start at the last row and step backwards.
    const std::uint8_t* top = pixels_.data() + static_cast<std::size_t>(height_ - 1) * static_cast<std::size_t>(stride);
    // The writer takes a plain function pointer, so the lambda captures nothing and the vector
    // travels as the context. Inserting at the end keeps the bytes in order if they come in
    // several pieces.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width_, height_, 4, top, -stride))
        throw std::runtime_error(fmt::format("texture '{}' could not be encoded as PNG", get_name()));
    return png;
}

} // namespace qel::engine
