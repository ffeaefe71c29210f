#include "engine/Utf8.h"

#include <cstdint>
#include <cstring>

namespace qel::engine {
namespace {

constexpr std::uint64_t HighBits = 0x8080808080808080ull;

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed sequence at p, or 0.
std::size_t SequenceLength(const unsigned char* p, std::size_t left)
{
    const unsigned char c = p[0];
    if (c < 0xC2)
        return 0; // a continuation byte, or an overlong two-byte form
    if (c < 0xE0)
        return left >= 2 && IsContinuation(p[1]) ? 2 : 0;
    if (c < 0xF0) {
        if (left < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2]))
            return 0;
        const bool overlong = c == 0xE0 && p[1] < 0xA0;
        const bool surrogate = c == 0xED && p[1] >= 0xA0;
        return overlong || surrogate ? 0 : 3;
    }
    if (c < 0xF5) {
        if (left < 4 || !IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3]))
            return 0;
        const bool overlong = c == 0xF0 && p[1] < 0x90;
        const bool tooLarge = c == 0xF4 && p[1] >= 0x90;
        return overlong || tooLarge ? 0 : 4;
    }
    return 0;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (word & HighBits)
                break;
            p += 8;
        }
        while (p < end && *p < 0x80)
            ++p;
        if (p == end)
            return true;
        const std::size_t length = SequenceLength(p, static_cast<std::size_t>(end - p));
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

} // namespace qel::engine
