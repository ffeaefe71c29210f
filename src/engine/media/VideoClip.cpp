/*
 * Builds a video description from numbers alone and derives its frame count from length and frame
 * rate. Reading from JSON checks each value first, so the error names the bad key; the constructor
 * checks again for callers that pass numbers directly.
 */
#include "engine/media/VideoClip.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/media/MediaDocument.h"

namespace qel::engine {

VideoClip::VideoClip(std::string name, double length, int width, int height, double frameRate)
    : Asset(std::move(name)), length_(length), width_(width), height_(height), frameRate_(frameRate)
{
    // Written as negated comparisons so that NaN, for which every comparison is false, is refused
    // too.
    if (!(length >= 0) || !(frameRate > 0) || width < 0 || height < 0)
        throw std::invalid_argument(fmt::format("video clip \"{}\": length {} s, {}x{} at {} frames/s is not a video",
                                                get_name(), length, width, height, frameRate));
}

long long VideoClip::get_frameCount() const
{
    // A partial last frame is not counted: 1.99 s at 30 frames/s is 59.7, so 59.
    return static_cast<long long>(std::floor(length_ * frameRate_));
}

std::shared_ptr<VideoClip> VideoClip::FromJson(std::string name, std::string_view text)
{
    MediaDocument doc(name, text);
    const Json& root = doc.Root();
    doc.OnlyKeys(root, {"length", "width", "height", "frameRate"}, "");
    const double length = doc.Number(root, "length", "");
    if (length < 0)
        doc.Fail("length", "must not be negative");
    // Only length is required; the rate falls back to 30 and the picture size to 0x0.
    const double frameRate = doc.Number(root, "frameRate", "", 30);
    if (frameRate <= 0)
        doc.Fail("frameRate", "must be positive");
    const int width = doc.Integer(root, "width", "", 0);
    const int height = doc.Integer(root, "height", "", 0);
    if (width < 0 || height < 0)
        doc.Fail("width", "the picture size must not be negative");
    return std::make_shared<VideoClip>(std::move(name), length, width, height, frameRate);
}

} // namespace qel::engine
