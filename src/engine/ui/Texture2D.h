// An image in memory: width, height and RGBA pixels, decoded from PNG or made by code. Rows are
// kept from the bottom up, so pixel (0, 0) is the lower-left one, as texture coordinates count.
// Shared through std::shared_ptr by sprites and images; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/ui/Color32.h"

namespace qel::engine {

class Texture2D final : public Asset {
    QEL_CLASS(Texture2D, (Asset), (get_width, get_height, GetPixel, SetPixel, GetPixelBilinear, EncodeToPNG), (), ())

    // A texture of the given size, every pixel transparent black. Sizes must be positive.
    Texture2D(std::string name, int width, int height);
    // The largest picture FromPng decodes: 8192 pixels a side and 16 Mi pixels (64 MiB of RGBA).
    static constexpr int MaxSide = 8192;
    static constexpr std::int64_t MaxPixels = std::int64_t{16} * 1024 * 1024;

    // Decodes PNG bytes; bytes that are no PNG, or a picture over the limits above, throw
    // std::runtime_error naming the texture.
    static std::shared_ptr<Texture2D> FromPng(std::string name, std::span<const std::uint8_t> png);
    // The plain white texture graphics draw with when they have none of their own.
    static const std::shared_ptr<Texture2D>& whiteTexture();

    std::string_view GetTypeName() const override { return TypeName; }
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    // Coordinates outside the texture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // u and v from 0 to 1 over the texture; the nearest pixel (no filtering headless).
    Color GetPixelBilinear(float u, float v) const;
    std::vector<std::uint8_t> EncodeToPNG() const;

private:
    std::size_t Offset(int x, int y) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace qel::engine
