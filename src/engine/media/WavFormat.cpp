/*
 * Walks the chunks of a RIFF file held in memory and collects the sound's layout and length. The
 * walk ends at the data chunk, so the fmt chunk has to come before it. The low-level readers do no
 * range checks of their own; the callers prove the bytes exist first.
 */
#include "engine/media/WavFormat.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/media/MediaFormatError.h"

namespace qel::engine {
namespace {

// Little-endian reads at a byte offset; the caller has checked the range.
std::uint32_t U32(std::span<const std::byte> bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts down: 44 AC 00 00 (hex) gives 0xAC, then 0xAC44 =
    // 44100.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t U16(std::span<const std::byte> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[at]) | (std::to_integer<unsigned>(bytes[at + 1]) << 8));
}

// Compares exactly four bytes, so a tag needs four characters, as in "fmt " with its space.
bool TagAt(std::span<const std::byte> bytes, std::size_t at, std::string_view tag)
{
    for (std::size_t i = 0; i < 4; ++i)
        if (std::to_integer<char>(bytes[at + i]) != tag[i])
            return false;
    return true;
}

void ReadFmt(std::span<const std::byte> body, WavFormat& format, std::string_view asset)
{
    // The fields read below end at byte 16; longer bodies are accepted and the rest ignored.
    if (body.size() < 16)
        throw MediaFormatError(asset, "fmt chunk", fmt::format("{} bytes, expected at least 16", body.size()));
    format.encoding = U16(body, 0);
    format.channels = U16(body, 2);
    format.sampleRate = U32(body, 4);
    format.blockAlign = U16(body, 12);
    format.bitsPerSample = U16(body, 14);
    // A zero blockAlign must not get through, as Read divides by it.
    if (format.channels == 0 || format.sampleRate == 0 || format.blockAlign == 0)
        throw MediaFormatError(asset, "fmt chunk",
                               fmt::format("{} channels at {} Hz with {}-byte frames is not a sound", format.channels,
                                           format.sampleRate, format.blockAlign));
}

} // namespace

WavFormat WavFormat::Read(std::span<const std::byte> file, std::string_view asset)
{
    // The size test comes first because TagAt reads up to byte 12.
    if (file.size() < 12 || !TagAt(file, 0, "RIFF") || !TagAt(file, 8, "WAVE"))
        throw MediaFormatError(asset, "", "not a WAV file (no RIFF/WAVE header)");
    WavFormat format;
    bool haveFmt = false;
    std::optional<std::uint64_t> dataBytes;
    // Runs only while a whole 8-byte chunk header remains, which also keeps file.size() - bodyAt
    // from wrapping below zero.
    for (std::size_t at = 12; at + 8 <= file.size() && !dataBytes;) {
        const std::uint32_t size = U32(file, at + 4);
        const std::size_t bodyAt = at + 8;
        const bool isData = TagAt(file, at, "data");
        // The data chunk is left out here so that it gets its own message below, with both sizes.
        if (!isData && size > file.size() - bodyAt)
            throw MediaFormatError(asset, fmt::format("chunk at byte {}", at), "cut short");
        if (TagAt(file, at, "fmt ")) {
            ReadFmt(file.subspan(bodyAt, size), format, asset);
            haveFmt = true;
        } else if (isData) {
            if (size > file.size() - bodyAt)
                throw MediaFormatError(asset, "data chunk", fmt::format("says {} bytes, the file holds {}", size, file.size() - bodyAt));
            dataBytes = size;
        }
        // A body of 5 bytes is followed by one pad byte, so the next header is 6 bytes on.
        at = bodyAt + size + (size & 1u); // chunks are padded to an even size
    }
    if (!haveFmt)
        throw MediaFormatError(asset, "", "no fmt chunk before the data");
    if (!dataBytes)
        throw MediaFormatError(asset, "", "no data chunk");
    // 1000 data bytes at 4 bytes per frame are 250 frames; an incomplete last frame is dropped.
    format.frames = *dataBytes / format.blockAlign;
    return format;
}

} // namespace qel::engine
