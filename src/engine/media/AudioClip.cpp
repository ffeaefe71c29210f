/*
 * Turns a WAV header into a clip, with the constructor refusing values that could not be timed.
 */
#include "engine/media/AudioClip.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/media/WavFormat.h"

namespace qel::engine {

AudioClip::AudioClip(std::string name, std::uint64_t frames, int channels, int frequency)
    : Asset(std::move(name)), frames_(frames), channels_(channels), frequency_(frequency)
{
    // Seconds() divides by the frequency, so zero must be refused here; the message uses
    // get_name() because name has already been moved from.
    if (channels <= 0 || frequency <= 0)
        throw std::invalid_argument(
            fmt::format("audio clip \"{}\": {} channels at {} Hz is not a sound", get_name(), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const std::byte> file)
{
    const WavFormat format = WavFormat::Read(file, name);
    return std::make_shared<AudioClip>(std::move(name), format.frames, format.channels, static_cast<int>(format.sampleRate));
}

} // namespace qel::engine
