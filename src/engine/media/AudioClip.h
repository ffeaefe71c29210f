// A sound: its name and what the player needs to time it (length in seconds, sample frames,
// channels, frequency). Loaded from a WAV file's header; the samples are not kept, nothing is
// heard. Shared by the audio sources that hold it; immutable once made; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/Asset.h"

namespace qel::engine {

class AudioClip final : public Asset {
    QEL_CLASS(AudioClip, (Asset), (get_length, get_samples, get_channels, get_frequency), (), ())

    // A clip of frames sample frames at frequency Hz; both must be positive (throws otherwise).
    AudioClip(std::string name, std::uint64_t frames, int channels, int frequency);

    // Reads a WAV file's header; throws MediaFormatError naming the asset when it is not one.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const std::byte> file);

    std::string_view GetTypeName() const override { return TypeName; }
    float get_length() const { return static_cast<float>(Seconds()); }
    double Seconds() const { return static_cast<double>(frames_) / frequency_; }
    std::uint64_t get_samples() const { return frames_; }
    int get_channels() const { return channels_; }
    int get_frequency() const { return frequency_; }

private:
    std::uint64_t frames_;
    int channels_;
    int frequency_;
};

} // namespace qel::engine
