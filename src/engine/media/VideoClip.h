// A video: its name, length in seconds, picture size and frame rate, read from a small JSON
// document (docs/media-formats.md). No picture is decoded; the player times playback from the
// length. Shared by the video players that hold it; immutable; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Asset.h"

namespace qel::engine {

class VideoClip final : public Asset {
    QEL_CLASS(VideoClip, (Asset), (get_length, get_width, get_height, get_frameRate, get_frameCount), (), ())

    // length must not be negative, frameRate must be positive (throws otherwise).
    VideoClip(std::string name, double length, int width, int height, double frameRate);

    // Throws MediaFormatError naming the asset and the bad key.
    static std::shared_ptr<VideoClip> FromJson(std::string name, std::string_view text);

    std::string_view GetTypeName() const override { return TypeName; }
    double get_length() const { return length_; }
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    double get_frameRate() const { return frameRate_; }
    long long get_frameCount() const;

private:
    double length_;
    int width_;
    int height_;
    double frameRate_;
};

} // namespace qel::engine
