/*
 * Checks a render texture's size and allocates its pixel bytes on demand.
 */
#include "engine/ui/RenderTexture.h"

#include <stdexcept>

#include <fmt/format.h>

namespace qel::engine {

RenderTexture::RenderTexture(int width, int height, int depth)
    : Asset(fmt::format("RenderTexture {}x{}", width, height)), width_(width), height_(height), depth_(depth)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(fmt::format("a render texture needs a positive size, not {} x {}", width, height));
}

void RenderTexture::Create()
{
    // Existing pixels are kept, so repeated calls do not clear the image. The factors are widened
    // before multiplying to avoid int overflow; 2 x 2 pixels take 16 bytes.
    if (pixels_.empty())
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

std::vector<std::uint8_t>& RenderTexture::Pixels()
{
    Create();
    return pixels_;
}

} // namespace qel::engine
