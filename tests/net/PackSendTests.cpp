/*
 * Checks how PackStream sends frames over TCP and UDP: the bytes on the wire, the returned count,
 * the cutting into datagrams and the log lines. Each send goes to a real loopback socket, where
 * ReadExactly or ReceiveDatagrams collects what arrived for comparison with the expected frame.
 * The senders turn the caller's buffer into the frame in place, so a test needs a fresh buffer for
 * each send.
 */
#include <gtest/gtest.h>

#include <thread>

#include "NetTestSupport.h"
#include "net/UdpSocket.h"

namespace qel::test {
namespace {

// The head, the body length 3 in four bytes (low byte first), then the body: 17 + 4 + 3 = 24
// bytes.
const Bytes ThreeByteFrame = [] {
    Bytes frame = PackStream::PackHead;
    frame.insert(frame.end(), {3, 0, 0, 0, 1, 2, 3});
    return frame;
}();

Bytes ReadExactly(TcpClient& client, std::size_t count)
{
    Bytes all;
    Bytes buffer(count);
    while (all.size() < count) {
        // Asks for no more than is still missing, because TCP may deliver the frame in pieces. If
        // the stream ends or stays silent, the loop stops and the short result fails the caller's
        // comparison.
        ReceiveResult result = client.Receive(std::span(buffer).first(count - all.size()), Patience);
        if (result.status != ReceiveStatus::Received)
            break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.count));
    }
    return all;
}

// The sizes and the joined bytes of every datagram that arrives on socket until it stays quiet.
std::pair<std::vector<std::size_t>, Bytes> ReceiveDatagrams(UdpSocket& socket)
{
    std::vector<std::size_t> sizes;
    Bytes joined;
    Bytes buffer(2048);
    EndPoint sender;
    // The first datagram may take the full Patience; after that, 300 ms of silence ends the
    // collection. The limit is converted to milliseconds because a variable in whole seconds could
    // not take 300ms.
    for (auto limit = std::chrono::milliseconds(Patience); ; limit = 300ms) {
        ReceiveResult result = socket.ReceiveFrom(buffer, limit, sender);
        if (result.status != ReceiveStatus::Received)
            break;
        sizes.push_back(result.count);
        joined.insert(joined.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.count));
    }
    return {sizes, joined};
}

std::shared_ptr<UdpSocket> LoopbackUdp()
{
    return std::make_shared<UdpSocket>(EndPoint::Resolve("127.0.0.1", 0));
}

TEST(PackSend, TcpSendsTheFrameWholeOrSliced)
{
    for (bool sliced : {false, true}) {
        SCOPED_TRACE(sliced);
        LoopbackPair pair;
        Bytes ms{1, 2, 3};
        const int sent = sliced ? PackStream::SlicesTcpSendToClient(*pair.local, ms, 3)
                                : PackStream::TcpSendToClientEntire(*pair.local, ms, 3);
        EXPECT_EQ(sent, 24);
        // The argument 3 is the length of the body; afterwards the caller's buffer holds the
        // complete frame.
        EXPECT_EQ(ms, ThreeByteFrame);
        EXPECT_EQ(ReadExactly(*pair.peer, 24), ThreeByteFrame);
    }
}

TEST(PackSend, TcpSendsNothingToAClientThatIsNotConnected)
{
    LoopbackPair pair;
    pair.local->Close();
    Bytes ms{1, 2, 3};
    EXPECT_EQ(PackStream::TcpSendToClientEntire(*pair.local, ms, 3), 0);
    EXPECT_EQ(PackStream::SlicesTcpSendToClient(*pair.local, ms, 3), 0);
    // The peer sees the end of the stream at once, so neither send put a byte on the wire. Here ms
    // only serves as the receive buffer.
    EXPECT_EQ(pair.peer->Receive(ms, Patience).status, ReceiveStatus::Closed);
}

TEST(PackSend, TcpReportsAFailedWriteAsNothingSent)
{
    LoopbackPair pair;
    pair.peer.reset();
    // The first writes may still be taken by the system; the reset the peer answers with fails a later one.
    int sent = 1;
    // Starting sent at 1 lets the loop begin; it stops at the first failed write or after 100
    // tries, with pauses that give the reset time to arrive.
    for (int attempt = 0; attempt < 100 && sent != 0; ++attempt) {
        Bytes ms(1000, 1);
        sent = PackStream::TcpSendToClientEntire(*pair.local, ms, 1000);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(pair.local->Connected());
}

TEST(PackSend, ThreeByteBodyLeavesAsTwelveTwoByteDatagrams)
{
    auto receiver = LoopbackUdp();
    auto sender = LoopbackUdp();
    Bytes ms{1, 2, 3};
    // Relies on the BufferSize in force outside any changed setting; the 24-byte frame then leaves
    // as 12 datagrams of 2 bytes.
    EXPECT_EQ(PackStream::SlicesUdpSendToClient(*sender, receiver->LocalEndPoint(), ms, 3), 24);
    auto [sizes, joined] = ReceiveDatagrams(*receiver);
    EXPECT_EQ(sizes, std::vector<std::size_t>(12, 2));
    EXPECT_EQ(joined, ThreeByteFrame);
}

TEST(PackSend, UdpSlicesFollowBufferSize)
{
    // BufferSize is shared by all tests, so it must be put back even if this one fails.
    SettingsGuard settings;
    // The expected sizes fit this rule: the number of slices is the frame length divided by
    // BufferSize, rounded up, and the slice size is the frame length divided by that number,
    // rounded up. For 7, 24 bytes need 4 slices, hence 6 bytes each and not 7, 7, 7, 3.
    const struct {
        std::int32_t bufferSize;
        Bytes body;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {2, {1, 2, 3, 4}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}},
        {5, {1, 2, 3}, {5, 5, 5, 5, 4}},
        {7, {1, 2, 3}, {6, 6, 6, 6}},
        {1000, {1, 2, 3}, {24}},
    };
    auto receiver = LoopbackUdp();
    auto sender = LoopbackUdp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        PackStream::BufferSize = c.bufferSize;
        Bytes ms;
        const int sent = PackStream::SlicesUdpSendToClient(*sender, receiver->LocalEndPoint(), ms, c.body);
        // Empties the socket before the next case, so that no late slice is counted there.
        auto [sizes, joined] = ReceiveDatagrams(*receiver);
        EXPECT_EQ(sent, static_cast<int>(joined.size()));
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(joined, FrameOf(c.body));
    }
}

TEST(PackSend, UdpWholeFrameIsOneDatagramAndBothAreLogged)
{
    LogCapture log("id:");
    auto receiver = LoopbackUdp();
    auto sender = LoopbackUdp();
    Bytes ms{1, 2, 3};
    EXPECT_EQ(PackStream::UdpSendToClientEntire(*sender, receiver->LocalEndPoint(), ms, 3), 24);
    auto [sizes, joined] = ReceiveDatagrams(*receiver);
    EXPECT_EQ(sizes, std::vector<std::size_t>{24});
    EXPECT_EQ(joined, ThreeByteFrame);

    Bytes again{1, 2, 3};
    PackStream::SlicesUdpSendToClient(*sender, receiver->LocalEndPoint(), again, 3);
    ReceiveDatagrams(*receiver);
    // The same 24 bytes as in ThreeByteFrame, in decimal, each followed by a space, the last one
    // included. The sliced send logs the whole frame once, not each slice.
    const std::string frameText = "1 2 3 4 5 6 7 8 255 8 7 6 5 4 3 2 1 3 0 0 0 1 2 3 ";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"id:-1 -> Pack:" + frameText, "id:3 -> Pack:" + frameText}));
}

} // namespace
} // namespace qel::test
