// The hash of a table's text keys: eight bytes per multiply, where the standard library's string
// hash takes a byte-wise tail and a slower mix; the map's own mixing spreads the result. Not
// seeded, as the standard one is not: table files come from the content's packages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qel {

struct TextKeyHash {
    std::size_t operator()(std::string_view text) const noexcept
    {
        const char* p = text.data();
        const std::size_t size = text.size();
        std::uint64_t h = Start ^ size;
        if (size >= 8) {
            const char* const last = p + size - 8;
            for (; p < last; p += 8)
                h = Fold(h ^ Word(p), Step);
            // The last eight bytes, overlapping the words before when the size is not a multiple.
            return Fold(h ^ Word(last), Tail);
        }
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < size; ++i)
            word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        return Fold(h ^ word, Tail);
    }

private:
    static constexpr std::uint64_t Start = 0x9E3779B97F4A7C15ull;
    static constexpr std::uint64_t Step = 0xA0761D6478BD642Full;
    static constexpr std::uint64_t Tail = 0xE7037ED1A0B428DBull;

    static std::uint64_t Word(const char* p)
    {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }
    // The high and low halves of the full product, folded: every input bit reaches the result.
    static std::uint64_t Fold(std::uint64_t a, std::uint64_t b)
    {
        __extension__ using Wide = unsigned __int128;
        const Wide product = static_cast<Wide>(a) * b;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    }
};

} // namespace qel
