#include "engine/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

bool IsValidUtf8Scalar(std::string_view bytes)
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

#if defined(__x86_64__)

// 32 bytes at a time: each byte is classed by the high nibble of the byte before it, the low nibble
// of the byte before it and its own high nibble; a byte is at fault when the three classes share
// an error bit. Continuation bytes that a three- or four-byte lead two or three places back asks
// for are told apart from stray ones separately.
namespace avx2 {

constexpr std::uint8_t TooShort = 1 << 0;      // a lead or ASCII byte where a continuation is due
constexpr std::uint8_t TooLong = 1 << 1;       // a continuation after ASCII
constexpr std::uint8_t Overlong3 = 1 << 2;     // E0 before 80..9F
constexpr std::uint8_t TooLarge = 1 << 3;      // F4 before 90..BF, F5.. before anything
constexpr std::uint8_t Surrogate = 1 << 4;     // ED before A0..BF
constexpr std::uint8_t Overlong2 = 1 << 5;     // C0, C1
constexpr std::uint8_t TooLarge1000 = 1 << 6;  // F5.. before 80..8F
constexpr std::uint8_t Overlong4 = 1 << 6;     // F0 before 80..8F
constexpr std::uint8_t TwoContinuations = 1 << 7;
constexpr std::uint8_t Carry = TooShort | TooLong | TwoContinuations;

using Block = __m256i;

[[gnu::target("avx2")]] inline Block Table(std::array<std::uint8_t, 16> t)
{
    const Block half = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data())));
    return _mm256_permute2x128_si256(half, half, 0x00);
}

[[gnu::target("avx2")]] inline Block HighNibbles(Block b)
{
    return _mm256_and_si256(_mm256_srli_epi16(b, 4), _mm256_set1_epi8(0x0F));
}

// The block shifted by N bytes, the last N bytes of previous coming in first.
template <int N>
[[gnu::target("avx2")]] inline Block Previous(Block input, Block previous)
{
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

// prev1, prev2, prev3: the blocks one, two and three bytes before input.
[[gnu::target("avx2")]] inline Block Errors(Block input, Block prev1, Block prev2, Block prev3)
{
    static constexpr std::array<std::uint8_t, 16> byte1High = {
        TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong,
        TwoContinuations, TwoContinuations, TwoContinuations, TwoContinuations,
        TooShort | Overlong2, TooShort, TooShort | Overlong3 | Surrogate,
        TooShort | TooLarge | TooLarge1000 | Overlong4};
    static constexpr std::array<std::uint8_t, 16> byte1Low = {
        Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry, Carry, Carry | TooLarge,
        Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
        Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
        Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
        Carry | TooLarge | TooLarge1000 | Surrogate, Carry | TooLarge | TooLarge1000,
        Carry | TooLarge | TooLarge1000};
    static constexpr std::array<std::uint8_t, 16> byte2High = {
        TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
        TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge1000 | Overlong4,
        TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge,
        TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge,
        TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge,
        TooShort, TooShort, TooShort, TooShort};
    const Block classes = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(Table(byte1High), HighNibbles(prev1)),
                         _mm256_shuffle_epi8(Table(byte1Low), _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
        _mm256_shuffle_epi8(Table(byte2High), HighNibbles(input)));
    // 0x80 where a lead two or three bytes back asks for this continuation.
    const Block third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const Block fourth = _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const Block due = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(due, classes);
}

// Nonzero where the block ends inside a sequence.
[[gnu::target("avx2")]] inline Block Unfinished(Block input)
{
    const Block last = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                        static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm256_subs_epu8(input, last);
}

[[gnu::target("avx2")]] inline Block Load(const char* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const Block*>(at));
}

// previous: the block before; errors: what was found so far; unfinished: where previous ended
// inside a sequence.
[[gnu::target("avx2")]] inline void Step(Block input, Block& previous, Block& errors, Block& unfinished)
{
    if (_mm256_movemask_epi8(input) == 0) {
        errors = _mm256_or_si256(errors, unfinished);
        unfinished = _mm256_setzero_si256();
    } else {
        errors = _mm256_or_si256(
            errors, Errors(input, Previous<1>(input, previous), Previous<2>(input, previous), Previous<3>(input, previous)));
        unfinished = Unfinished(input);
    }
    previous = input;
}

[[gnu::target("avx2")]] bool IsValid(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    Block previous = _mm256_setzero_si256();
    Block errors = _mm256_setzero_si256();
    Block unfinished = _mm256_setzero_si256();
    for (; end - p >= 32; p += 32)
        Step(Load(p), previous, errors, unfinished);
    if (p == end) {
        errors = _mm256_or_si256(errors, unfinished);
    } else {
        // The last 32 bytes, overlapping what was checked, with the three bytes before them: their
        // check covers any sequence the last whole block left open.
        const Block last = Load(end - 32);
        errors = _mm256_or_si256(
            errors, _mm256_or_si256(Errors(last, Load(end - 33), Load(end - 34), Load(end - 35)), Unfinished(last)));
    }
    return _mm256_testz_si256(errors, errors) != 0;
}

} // namespace avx2

const bool haveAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

#endif

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
#if defined(__x86_64__)
    // Short texts, and most ASCII, are as quick word by word; the vector scan reads 35 bytes back
    // from the end.
    if (haveAvx2 && bytes.size() >= 35)
        return avx2::IsValid(bytes);
#endif
    return IsValidUtf8Scalar(bytes);
}

} // namespace qel::engine
