// What a WAV file's RIFF header says about its sound: channels, sample rate, sample size and how
// many sample frames its data chunk holds. Only the header is read; the samples themselves are
// never decoded because nothing is heard. Plain value, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qel::engine {

struct WavFormat {
    std::uint16_t encoding = 0; // 1 integer PCM, 3 float, 0xFFFE extensible
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t blockAlign = 0; // bytes per sample frame (all channels)
    std::uint64_t frames = 0;

    // Reads the header of a whole WAV file; asset names it in the MediaFormatError thrown for a
    // file that is not RIFF/WAVE, lacks its "fmt " or "data" chunk, or is cut short.
    static WavFormat Read(std::span<const std::byte> file, std::string_view asset);
};

} // namespace qel::engine
