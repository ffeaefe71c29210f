/*
 * Frames bodies, feeds bytes to the parser and checks what comes out, without sockets. A frame is
 * the marker, the body length with its lowest byte first, and the body; Write consumes such bytes
 * in pieces of any size and appends finished bodies to PackgeQueue. Small helpers build valid and
 * broken input for both directions. The settings are static and shared, so a test that changes
 * them holds a SettingsGuard, while the others count on the default 17-byte marker and 4-byte
 * length.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "NetTestSupport.h"

namespace qel::test {
namespace {

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Going through an unsigned value keeps the shifts well defined for negative lengths: -1 becomes
// FF FF FF FF and 0x01020304 becomes 04 03 02 01. It writes four length bytes whatever
// PackStandingLength says, so it fits only the default setting.
Bytes HeadAnnouncing(std::int32_t length)
{
    auto raw = static_cast<std::uint32_t>(length);
    return Concat({PackStream::PackHead, Bytes{std::uint8_t(raw), std::uint8_t(raw >> 8), std::uint8_t(raw >> 16),
                                              std::uint8_t(raw >> 24)}});
}

// Feeds input in chunks of chunk bytes and returns every body, in order.
std::vector<Bytes> Parse(const Bytes& input, std::size_t chunk)
{
    PackStream stream;
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        const std::size_t count = std::min(chunk, input.size() - at);
        // The span runs to the end of the input, so it is usually longer than count. Write must
        // take only the first count bytes, or later chunks would be parsed twice.
        stream.Write(std::span(input).subspan(at), static_cast<int>(count));
    }
    return {stream.PackgeQueue.begin(), stream.PackgeQueue.end()};
}

// The four markers differ only in their middle byte, so a comparison that skips it would confuse a
// quit with a heartbeat. The head length is derived, 17 + 4 = 21.
TEST(PackStream, DefaultSettings)
{
    EXPECT_EQ(PackStream::BufferSize, 2);
    EXPECT_EQ(PackStream::PackHead, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(PackStream::PackQuit, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0xFE, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(PackStream::PackHeart, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0xFD, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(PackStream::PackRegister, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0xFC, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(PackStream::PackStandingLength, 4);
    EXPECT_EQ(PackStream::PackHeadLength(), 21u);
    EXPECT_EQ(PackStream::ReceiveTimeout, std::chrono::milliseconds(10000));
}

TEST(PackStream, FramesABodyAsHeadLengthAndBody)
{
    Bytes ms{1, 2, 3};
    // Frame replaces the body in the vector by the whole frame and returns the new size, 21 + 3 =
    // 24.
    EXPECT_EQ(PackStream::Frame(ms, 3), 24);
    EXPECT_EQ(ms, Concat({PackStream::PackHead, Bytes{3, 0, 0, 0, 1, 2, 3}}));
}

TEST(PackStream, FramesOnlyTheFirstLengthBytes)
{
    Bytes ms{9, 8, 7, 6, 5};
    // Bytes behind the given length are dropped from the vector, not kept after the frame: 21 + 2
    // = 23.
    EXPECT_EQ(PackStream::Frame(ms, 2), 23);
    EXPECT_EQ(ms, Concat({PackStream::PackHead, Bytes{2, 0, 0, 0, 9, 8}}));
}

TEST(PackStream, RefusesToFrameEmptyOrMissingBodies)
{
    Bytes ms{1, 2};
    // A zero length is refused as an argument even though the vector has data, since the parser
    // takes a head announcing 0 for garbage. Lengths outside the two available bytes are a range
    // error instead.
    EXPECT_THROW(PackStream::Frame(ms, 0), std::invalid_argument);
    EXPECT_THROW(PackStream::Frame(ms, 3), std::out_of_range);
    EXPECT_THROW(PackStream::Frame(ms, -1), std::out_of_range);
}

TEST(PackStream, YieldsTheSameBodiesWhateverTheChunking)
{
    const Bytes body = ToBytes("a body that spans several chunks");
    const Bytes input = Concat({FrameOf(body), FrameOf({42})});
    // The chunk sizes 20, 21 and 22 end one byte before, exactly at and one byte after the end of
    // the first head. With 1000 both frames, 53 and 22 bytes long, arrive in a single write.
    for (std::size_t chunk : {1u, 2u, 3u, 7u, 20u, 21u, 22u, 1000u}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(Parse(input, chunk), (std::vector<Bytes>{body, {42}}));
    }
}

TEST(PackStream, TwoFramesInOneWriteGiveTwoBodiesInOrder)
{
    const Bytes input = Concat({FrameOf(ToBytes("first")), FrameOf(ToBytes("second"))});
    EXPECT_EQ(Parse(input, input.size()), (std::vector<Bytes>{ToBytes("first"), ToBytes("second")}));
}

TEST(PackStream, SkipsGarbageBeforeAFrame)
{
    Bytes wrongMarker = HeadAnnouncing(3);
    wrongMarker[8] = 0xFE;
    const struct {
        const char* name;
        Bytes garbage;
    } cases[] = {
        {"plain bytes", ToBytes("noise noise noise noise noise")},
        {"marker start", {1, 2, 3, 4}},
        {"repeated marker starts", {1, 2, 1, 2, 3, 1, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"marker without its middle byte", {1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"head with a wrong marker", wrongMarker},
        {"head announcing 0", HeadAnnouncing(0)},
        {"head announcing -1", HeadAnnouncing(-1)},
        {"head announcing the lowest length", HeadAnnouncing(INT_MIN)},
        {"two bad heads", Concat({HeadAnnouncing(0), HeadAnnouncing(-7)})},
    };
    const Bytes body = ToBytes("found");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes input = Concat({c.garbage, FrameOf(body)});
        // Whole and bytewise input must agree. After the garbage 1 2 3 4 the frame's own 1 breaks
        // the match and also starts the real marker, so a parser that threw away the mismatching
        // byte would miss the frame.
        EXPECT_EQ(Parse(input, input.size()), std::vector<Bytes>{body});
        EXPECT_EQ(Parse(input, 1), std::vector<Bytes>{body});
    }
}

TEST(PackStream, TakesAHeadAnnouncingZeroOrLessForGarbage)
{
    for (std::int32_t length : {0, -1, -300, INT_MIN}) {
        SCOPED_TRACE(length);
        PackStream stream;
        const Bytes head = HeadAnnouncing(length);
        stream.Write(head, static_cast<int>(head.size()));
        // A PackLength of 0 means no body is being collected, and an AddLength of 0 that nothing
        // of the rejected head is held back.
        EXPECT_EQ(stream.PackLength, 0);
        EXPECT_EQ(stream.AddLength(), 0);
        EXPECT_TRUE(stream.PackgeQueue.empty());
    }
}

TEST(PackStream, KeepsTheTailOfARejectedHeadThatCanBeginAMarker)
{
    PackStream stream;
    // 18 filler bytes and 1 2 3 make 21, exactly a head's length, so the parser has to judge it.
    // Only the last three bytes match the start of the marker, hence the AddLength of 3.
    Bytes rejected(18, 0xAA);
    rejected.insert(rejected.end(), {1, 2, 3});
    stream.Write(rejected, static_cast<int>(rejected.size()));
    EXPECT_EQ(stream.PackLength, 0);
    EXPECT_EQ(stream.AddLength(), 3);

    // The remaining 14 marker bytes complete a head only when joined to the three that were kept.
    // Without them this write would yield nothing.
    Bytes rest(PackStream::PackHead.begin() + 3, PackStream::PackHead.end());
    rest.insert(rest.end(), {2, 0, 0, 0, 'o', 'k'});
    stream.Write(rest, static_cast<int>(rest.size()));
    ASSERT_EQ(stream.PackgeQueue.size(), 1u);
    EXPECT_EQ(stream.PackgeQueue.front(), ToBytes("ok"));
}

TEST(PackStream, BuffersOnlyTheBytesThatArrived)
{
    PackStream stream;
    const Bytes input = Concat({HeadAnnouncing(INT_MAX), Bytes(100, 7)});
    stream.Write(input, static_cast<int>(input.size()));
    EXPECT_EQ(stream.PackLength, INT_MAX);
    EXPECT_EQ(stream.AddLength(), 100);
    // Memory follows the bytes received, not the length announced. A head can claim up to INT_MAX,
    // so reserving by its claim would let 21 bytes demand 2 GB.
    EXPECT_LT(stream.BufferCapacity(), 1000u);
}

TEST(PackStream, RestForgetsTheFrameInProgressAndTheQueue)
{
    PackStream stream;
    // Leaves the parser with one finished body and 2 of 50 bytes of the next. If Rest kept that
    // state, the following 22-byte frame would be swallowed as part of the unfinished body.
    const Bytes input = Concat({FrameOf({1}), HeadAnnouncing(50), Bytes{1, 2}});
    stream.Write(input, static_cast<int>(input.size()));
    ASSERT_EQ(stream.PackgeQueue.size(), 1u);
    stream.Rest();
    EXPECT_TRUE(stream.PackgeQueue.empty());
    EXPECT_EQ(stream.PackLength, 0);
    EXPECT_EQ(stream.AddLength(), 0);
    const Bytes next = FrameOf({5});
    stream.Write(next, static_cast<int>(next.size()));
    EXPECT_EQ(std::vector<Bytes>(stream.PackgeQueue.begin(), stream.PackgeQueue.end()), std::vector<Bytes>{{5}});
}

TEST(PackStream, WriteRefusesALengthBeyondTheData)
{
    PackStream stream;
    const Bytes data{1, 2};
    // The length must lie within the data passed, and the check comes before any byte is read.
    EXPECT_THROW(stream.Write(data, 3), std::out_of_range);
    EXPECT_THROW(stream.Write(data, -1), std::out_of_range);
}

// The announced length is returned as it stands, even when negative; judging it is left to the
// caller. A wrong marker or any size other than 21 gives 0, so 0 can mean either a refused head or
// one that announces nothing.
TEST(PackStream, VerificationHead)
{
    Bytes wrongMarker = HeadAnnouncing(3);
    wrongMarker[0] = 9;
    Bytes tooLong = HeadAnnouncing(3);
    tooLong.push_back(0);
    Bytes tooShort = HeadAnnouncing(3);
    tooShort.pop_back();
    const struct {
        const char* name;
        Bytes head;
        std::int32_t expected;
    } cases[] = {
        {"valid", HeadAnnouncing(3), 3},
        {"large", HeadAnnouncing(0x01020304), 0x01020304},
        {"zero", HeadAnnouncing(0), 0},
        {"negative", HeadAnnouncing(-5), -5},
        {"wrong marker", wrongMarker, 0},
        {"too short", tooShort, 0},
        {"too long", tooLong, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PackStream::VerificationHead(c.head), c.expected);
    }
}

// The message must be the register marker and exactly four more bytes, read as a signed number
// with the lowest byte first: FE FF FF FF is -2. Everything else in the table is answered with -1.
TEST(PackStream, VerificationReach)
{
    const Bytes good = Concat({PackStream::PackRegister, Bytes{0x39, 0x30, 0, 0}});
    Bytes wrongMarker = good;
    wrongMarker[8] = 0xFD;
    const struct {
        const char* name;
        Bytes message;
        std::int32_t expected;
    } cases[] = {
        {"register message", good, 12345},
        {"negative id", Concat({PackStream::PackRegister, Bytes{0xFE, 0xFF, 0xFF, 0xFF}}), -2},
        {"wrong marker byte", wrongMarker, -1},
        {"marker alone", PackStream::PackRegister, -1},
        {"one byte too many", Concat({good, Bytes{0}}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes ms;
        EXPECT_EQ(PackStream::VerificationReach(ms, c.message), c.expected);
    }
    // Only the first four bytes of a longer vector are overwritten with the id's bytes, and its
    // size stays, so the fifth 9 survives.
    Bytes ms{9, 9, 9, 9, 9};
    PackStream::VerificationReach(ms, good);
    EXPECT_EQ(ms, (Bytes{0x39, 0x30, 0, 0, 9}));
}

TEST(PackStream, EqualsBytes)
{
    EXPECT_TRUE(PackStream::EqualsBytes(Bytes{1, 2}, Bytes{1, 2}));
    EXPECT_TRUE(PackStream::EqualsBytes(Bytes{}, Bytes{}));
    EXPECT_FALSE(PackStream::EqualsBytes(Bytes{1, 2}, Bytes{1, 3}));
    EXPECT_FALSE(PackStream::EqualsBytes(Bytes{1, 2}, Bytes{1, 2, 3}));
}

TEST(PackStream, PrintByteLogsEveryByteInDecimal)
{
    LogCapture log("id:");
    PackStream::PrintByte(3, Bytes{1, 20, 255});
    PackStream::PrintByte(-1, Bytes{});
    // A space follows each byte rather than separating them, so a filled line ends in a space and
    // an empty pack ends at the colon.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"id:3 -> Pack:1 20 255 ", "id:-1 -> Pack:"}));
}

// The expected sizes follow from taking the fewest slices that fit and then evening them out. For
// 24 bytes under 7 that is four slices of 6, not 7, 7, 7 and 3; under 5 it is five slices, and 24
// / 5 rounds up to 5, which leaves 4 for the last.
TEST(PackStream, SlicesAFrameIntoEqualSlicesUnderBufferSize)
{
    SettingsGuard settings;
    const struct {
        std::int32_t bufferSize;
        std::size_t frameLength;
        std::size_t slice;
    } cases[] = {{2, 24, 2}, {2, 25, 2}, {5, 24, 5}, {7, 24, 6}, {10, 24, 8}, {24, 24, 24}, {100, 24, 24}, {1, 21, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        PackStream::BufferSize = c.bufferSize;
        EXPECT_EQ(PackStream::SliceLength(c.frameLength), c.slice);
    }
    PackStream::BufferSize = 0;
    EXPECT_THROW(PackStream::SliceLength(24), std::invalid_argument);
}

TEST(PackStream, ChangedMarkerAndLengthFieldFrameAndParse)
{
    SettingsGuard settings;
    PackStream::PackHead = {0xAB, 0xCD};
    PackStream::PackStandingLength = 2;
    EXPECT_EQ(PackStream::PackHeadLength(), 4u);
    Bytes ms{7, 7, 7};
    EXPECT_EQ(PackStream::Frame(ms, 3), 7);
    EXPECT_EQ(ms, (Bytes{0xAB, 0xCD, 3, 0, 7, 7, 7}));
    // The second 0xAB is followed by the frame's own 0xAB, so the parser must drop one byte and
    // keep the other as a possible marker start.
    const Bytes input = Concat({Bytes{0xAB, 0x00, 0xAB}, ms});
    EXPECT_EQ(Parse(input, 1), (std::vector<Bytes>{{7, 7, 7}}));

    // A two-byte length field ends at 65535, so 70000 must be refused instead of being cut to its
    // low 16 bits.
    Bytes tooLong(70000, 1);
    EXPECT_THROW(PackStream::Frame(tooLong, 70000), std::length_error);
}

TEST(PackStream, RefusesALengthFieldItCannotHold)
{
    SettingsGuard settings;
    for (std::uint8_t size : {0, 5, 8}) {
        SCOPED_TRACE(size);
        PackStream::PackStandingLength = size;
        Bytes ms{1};
        EXPECT_THROW(PackStream::Frame(ms, 1), std::invalid_argument);
        PackStream stream;
        // Write refuses the setting on the very first byte, long before a head could be complete.
        EXPECT_THROW(stream.Write(ms, 1), std::invalid_argument);
    }
}

} // namespace
} // namespace qel::test
