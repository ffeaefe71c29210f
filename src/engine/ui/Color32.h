// A colour as four bytes, the form mesh vertices carry. Converts to and from Color by rounding
// each channel of 0..1 to 0..255. A plain value.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Math.h"

namespace qel::engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    static std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
    static Color32 From(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

} // namespace qel::engine
