// The UTF-8 check: the forms the standard forbids, sequences cut at the end and at the 8-byte
// steps of the ASCII scan, and agreement with an independent decoder on random bytes and on long
// texts (the vector scan's blocks).
#include "engine/Utf8.h"

#include <random>
#include <string>

#include <gtest/gtest.h>
#include <utf8cpp/utf8.h>

namespace qel::engine {
namespace {

TEST(Utf8Test, WellFormedAndForbiddenSequences)
{
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii text, longer than eight bytes", true},
        {"第1步：检查输液管路", true},
        {"\xC2\x80\xDF\xBF", true},             // the ends of the two-byte range
        {"\xE0\xA0\x80\xEF\xBF\xBF", true},     // three-byte range
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true}, // four-byte range up to U+10FFFF
        {"\xC0\xAF", false},                     // overlong '/'
        {"\xE0\x9F\xBF", false},                 // overlong three-byte
        {"\xF0\x8F\xBF\xBF", false},             // overlong four-byte
        {"\xED\xA0\x80", false},                 // a surrogate
        {"\xF4\x90\x80\x80", false},             // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},                         // a lone continuation byte
        {"abc\xE4\xBD", false},                  // cut at the end
        {"1234567\xE4\xBD\xA0", true},           // a sequence across the 8-byte step
        {"12345678\xE4\xBDx", false},
        {"\xE4\xBD\xA0\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(Utf8Test, AgreesWithAnIndependentDecoderOnRandomBytes)
{
    std::mt19937 random(7);
    const std::string alphabet = std::string("ab\x80\xBF\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xA0\x9F\x90\x8F", 16) + "第";
    for (int i = 0; i < 20'000; ++i) {
        std::string bytes;
        const std::size_t length = random() % 24;
        for (std::size_t j = 0; j < length; ++j)
            bytes += alphabet[random() % alphabet.size()];
        ASSERT_EQ(IsValidUtf8(bytes), utf8::is_valid(bytes.begin(), bytes.end())) << testing::PrintToString(bytes);
    }
}

TEST(Utf8Test, AgreesWithAnIndependentDecoderOnLongTextsWithOneFault)
{
    // Texts of up to 100 bytes cross the 32-byte blocks of the vector scan and end in a part block.
    std::mt19937 random(11);
    const std::string pieces[] = {"a", "ü", "第", "\xF0\x9F\x98\x80"};
    const std::string faults = std::string("\x80\xBF\xC0\xC2\xE0\xED\xF0\xF4\xF5\xFF\xA0\x8F\x00", 13);
    for (int i = 0; i < 20'000; ++i) {
        std::string bytes;
        const std::size_t length = random() % 100;
        while (bytes.size() < length)
            bytes += pieces[random() % 4];
        if (i % 2 == 1 && !bytes.empty())
            bytes[random() % bytes.size()] = faults[random() % faults.size()];
        ASSERT_EQ(IsValidUtf8(bytes), utf8::is_valid(bytes.begin(), bytes.end())) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace qel::engine
