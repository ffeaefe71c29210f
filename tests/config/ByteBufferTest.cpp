/*
 * Checks how a byte buffer stores and reads compact integers, strings and string lists. Integers
 * take one to five bytes, with the leading bits of the first byte telling the length; strings
 * carry such an integer as their byte count and lists as their element count, so the integer cases
 * underlie the rest. Reading is tried both on hand-written bytes and on what the writer produced.
 * Failed reads must report the offset where the failing item starts, and a list count is limited
 * by the bytes left before its elements are read.
 */
#include "config/ByteBuffer.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "config/ByteBufferError.h"

namespace qel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The value is signed because the five-byte form carries all 32 bits, so it can come out negative.
struct CompactCase {
    Bytes bytes;
    std::int32_t value;
};

TEST(ByteBufferTest, ReadsEveryCompactForm)
{
    // The cases sit on both sides of each change of length, at 7, 14, 21 and 28 bits. For example,
    // 0xBF 0xFF keeps the low six bits of the first byte: 63 * 256 + 255 = 16383.
    const CompactCase cases[] = {
        {{0x00}, 0},
        {{0x7F}, 127},
        {{0x80, 0xC8}, 200},
        {{0x80, 0x05}, 5}, // not the shortest form, still read
        {{0xBF, 0xFF}, 16383},
        {{0xC0, 0x40, 0x00}, 16384},
        {{0xDF, 0xFF, 0xFF}, 2097151},
        {{0xE0, 0x20, 0x00, 0x00}, 2097152},
        {{0xEF, 0xFF, 0xFF, 0xFF}, 268435455},
        {{0xF0, 0x10, 0x00, 0x00, 0x00}, 268435456},
        {{0xFF, 0x00, 0x00, 0x00, 0x01}, 1}, // the five-byte form ignores the low bits of its first byte
        {{0xF0, 0x7F, 0xFF, 0xFF, 0xFF}, std::numeric_limits<std::int32_t>::max()},
        {{0xF0, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
    };
    for (const auto& c : cases) {
        ByteBuffer buffer(c.bytes);
        EXPECT_EQ(buffer.ReadSize(), c.value) << "first byte " << int(c.bytes[0]);
        // The whole form must be consumed, or the next read would start in the middle of it.
        EXPECT_EQ(buffer.Position(), c.bytes.size()) << "first byte " << int(c.bytes[0]);
    }
}

TEST(ByteBufferTest, WritesTheShortestFormAndReadsItBack)
{
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 1},         {127, 1},       {128, 2},        {16383, 2},       {16384, 3},
        {2097151, 3},   {2097152, 4},   {268435455, 4},  {268435456, 5},   {2147483647, 5},
    };
    for (const auto& [value, length] : cases) {
        ByteBuffer written;
        written.WriteSize(value);
        EXPECT_EQ(written.Bytes().size(), length) << value;
        ByteBuffer read(written.Bytes());
        EXPECT_EQ(static_cast<std::size_t>(read.ReadSize()), value);
    }
    ByteBuffer buffer;
    // This is 2^31, one more than the signed 32-bit result of ReadSize can hold, so the writer
    // refuses it.
    EXPECT_THROW(buffer.WriteSize(2147483648u), std::length_error);
}

TEST(ByteBufferTest, CompactIntegerCutShortFailsAtItsFirstByte)
{
    const Bytes cases[] = {{}, {0x80}, {0xC0, 0x40}, {0xE0, 0x20, 0x00}, {0xF0, 0x10, 0x00, 0x00}};
    for (const auto& bytes : cases) {
        // A complete one-byte integer goes first, so the broken one starts at offset 1 and a
        // reported start cannot be confused with a default of 0.
        Bytes prefixed{0x05};
        prefixed.insert(prefixed.end(), bytes.begin(), bytes.end());
        ByteBuffer buffer(prefixed);
        buffer.ReadSize();
        try {
            buffer.ReadSize();
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
            ADD_FAILURE() << "read " << bytes.size() << " bytes as a whole compact integer";
        } catch (const ByteBufferError& e) {
            EXPECT_EQ(e.Offset(), 1u);
            // A failed read leaves the position at the start of the integer, even if some of its
            // bytes were there.
            EXPECT_EQ(buffer.Position(), 1u);
        }
    }
}

TEST(ByteBufferTest, ReadsStrings)
{
    ByteBuffer written;
    written.WriteString("");
    written.WriteString("Case01");
    written.WriteString("多语言");
    ByteBuffer buffer(written.Bytes());
    EXPECT_EQ(buffer.ReadString(), "");
    EXPECT_EQ(buffer.ReadString(), "Case01");
    EXPECT_EQ(buffer.ReadString(), "多语言");
    EXPECT_EQ(buffer.Remaining(), 0u);
}

TEST(ByteBufferTest, InvalidUtf8ReadsAsReplacementCharacter)
{
    ByteBuffer buffer(Bytes{0x03, 'a', 0xFF, 'b'});
    // 0xFF cannot occur in UTF-8 and is read as U+FFFD, the bytes EF BF BD. The literal is split
    // because b is a hex digit and would otherwise be taken into the \xBD escape.
    EXPECT_EQ(buffer.ReadString(), "a\xEF\xBF\xBD"
                                   "b");
}

TEST(ByteBufferTest, StringLengthPastTheEndFailsAtTheLength)
{
    // The leading 0x00 is an empty string, read first. The next length, 0x80 0xC8, is 200 and
    // starts at byte 1, which is the offset expected rather than byte 3, where the text begins.
    ByteBuffer buffer(Bytes{0x00, 0x80, 0xC8, 'a', 'b'});
    buffer.ReadString();
    try {
        buffer.ReadString();
        FAIL() << "a 200-byte string read from 2 bytes";
    } catch (const ByteBufferError& e) {
        EXPECT_EQ(e.Offset(), 1u);
        EXPECT_STREQ(e.what(), "string at byte 1 of length 200 runs past the end (2 left)");
    }
}

TEST(ByteBufferTest, NegativeLengthsFail)
{
    // As a signed 32-bit number this is -2.
    const Bytes negative{0xF0, 0xFF, 0xFF, 0xFF, 0xFE};
    ByteBuffer text(negative);
    EXPECT_THROW(text.ReadString(), ByteBufferError);
    ByteBuffer list(negative);
    EXPECT_THROW(list.ReadStringList(), ByteBufferError);
}

TEST(ByteBufferTest, ListCountIsCutToTheBytesLeft)
{
    // Counts of 5 and of 2^31-1 with only enough bytes for a few empty strings.
    ByteBuffer small(Bytes{0x05, 0x00, 0x00});
    // An element needs at least one byte for its own length, so two bytes left can hold at most
    // two elements and the count of 5 is cut to 2.
    EXPECT_EQ(small.ReadStringList(), (std::vector<std::string_view>{"", ""}));
    ByteBuffer huge(Bytes{0xF0, 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00});
    EXPECT_EQ(huge.ReadStringList(), (std::vector<std::string_view>{"", "", ""}));
}

TEST(ByteBufferTest, ListWhoseElementsAreReallyShortFails)
{
    // The count 3 is cut to 2; the first element then claims 2 bytes of the 1 left.
    ByteBuffer buffer(Bytes{0x03, 0x02, 'a'});
    try {
        buffer.ReadStringList();
        FAIL() << "read a list from too few bytes";
    } catch (const ByteBufferError& e) {
        EXPECT_EQ(e.Offset(), 1u);
    }
}

TEST(ByteBufferTest, WritesListsOfStrings)
{
    ByteBuffer written;
    written.WriteStringList({"Common", "", "包"});
    // The count 3, then each string behind its length. Lengths count bytes, not characters: the
    // last string is one character but has length 3.
    EXPECT_EQ(written.Bytes(), (Bytes{0x03, 0x06, 'C', 'o', 'm', 'm', 'o', 'n', 0x00, 0x03, 0xE5, 0x8C, 0x85}));
    ByteBuffer read(written.Bytes());
    EXPECT_EQ(read.ReadStringList(), (std::vector<std::string_view>{"Common", "", "包"}));
}

} // namespace
} // namespace qel
