/*
 * Runs a UDP reader on one loopback socket and talks to it from a second one. Ordinary bodies and
 * heartbeats come out with their sender's address, a register body is reported as a link instead,
 * and a quit is answered without stopping the reader. The reader ends as failed when its socket is
 * closed or, as a server, when nothing arrives in time. Results cross from the reader to the test
 * through mailboxes.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/UdpSocket.h"

namespace qel::test {
namespace {

struct Delivery {
    EndPoint from;
    Bytes body;
};

// A reader on its own loopback socket and a second socket that talks to it.
struct UdpRig {
    // Port 0 lets the system pick a free port, so the address has to be asked from LocalEndPoint
    // afterwards.
    std::shared_ptr<UdpSocket> socket = std::make_shared<UdpSocket>(EndPoint::Resolve("127.0.0.1", 0));
    std::shared_ptr<UdpSocket> peer = std::make_shared<UdpSocket>(EndPoint::Resolve("127.0.0.1", 0));
    std::shared_ptr<Mailbox<Delivery>> bodies = std::make_shared<Mailbox<Delivery>>();
    std::shared_ptr<Mailbox<EndPoint>> links = std::make_shared<Mailbox<EndPoint>>();
    std::shared_ptr<Mailbox<bool>> ends = std::make_shared<Mailbox<bool>>();

    explicit UdpRig(bool isServer)
    {
        // The reader starts inside the constructor, so a test must change settings such as
        // ReceiveTimeout before it creates the rig.
        PackStream::StartUdpResolving(
            socket, {}, isServer, [links = links](const EndPoint& remote) { links->Push(remote); },
            [bodies = bodies, socket = socket](const std::shared_ptr<UdpSocket>& on, const EndPoint& remote, Bytes body) {
                EXPECT_EQ(on, socket);
                bodies->Push({remote, std::move(body)});
            },
            [ends = ends](bool failed) { ends->Push(failed); });
    }
    // The callbacks hold the socket too, so dropping the rig's pointers would not close it; the
    // explicit close ends the reader. It may be the second close when a test has already closed
    // the socket.
    ~UdpRig() { socket->Close(); }

    // Sends the body as slices that fit the reader's small buffer, where a whole frame in one
    // datagram would be dropped.
    void Send(Bytes body) { PackStream::SlicesUdpSendToClient(*peer, socket->LocalEndPoint(), body, body); }

    // Reads whole frames arriving at the peer; none when it stays quiet.
    std::optional<Bytes> PeerReadsBody()
    {
        PackStream parser;
        Bytes buffer(2048);
        EndPoint sender;
        while (parser.PackgeQueue.empty()) {
            // One call takes one datagram, which may be just a slice, so the parser joins them
            // until a body is complete. Patience applies to each wait, not to the whole loop.
            ReceiveResult result = peer->ReceiveFrom(buffer, Patience, sender);
            if (result.status != ReceiveStatus::Received)
                return std::nullopt;
            parser.Write(buffer, static_cast<int>(result.count));
        }
        return parser.PackgeQueue.front();
    }
};

TEST(UdpPackReader, DeliversBodiesWithTheirSender)
{
    UdpRig rig(false);
    rig.Send(ToBytes("hello"));
    rig.Send(PackStream::PackHeart);
    for (const Bytes& expected : {ToBytes("hello"), PackStream::PackHeart}) {
        auto delivery = rig.bodies->Pop();
        ASSERT_TRUE(delivery);
        EXPECT_EQ(delivery->body, expected);
        EXPECT_EQ(delivery->from, rig.peer->LocalEndPoint());
    }
}

TEST(UdpPackReader, RegisterBodyReportsALink)
{
    UdpRig rig(false);
    rig.Send(PackStream::PackRegister);
    rig.Send(ToBytes("after"));
    EXPECT_EQ(rig.links->Pop(), rig.peer->LocalEndPoint());
    // The register body was sent first, so finding this one at the front shows that the register
    // never reached the body callback.
    auto delivery = rig.bodies->Pop();
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->body, ToBytes("after"));
}

TEST(UdpPackReader, QuitIsAnsweredAndTheReaderGoesOn)
{
    UdpRig rig(true);
    rig.Send(PackStream::PackQuit);
    EXPECT_EQ(rig.PeerReadsBody(), PackStream::PackQuit);
    rig.Send(ToBytes("still here"));
    auto delivery = rig.bodies->Pop();
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->body, ToBytes("still here"));
    // Unlike a TCP reader, this one must not have ended after the quit.
    EXPECT_EQ(rig.ends->Pop(0ms), std::nullopt);
}

TEST(UdpPackReader, ClosingTheSocketEndsTheReaderAsFailed)
{
    UdpRig rig(false);
    rig.socket->Close();
    // A closed socket counts as a failure here, while the TCP reader reports the same act as not
    // failed.
    EXPECT_EQ(rig.ends->Pop(), true);
}

TEST(UdpPackReader, ServerSilenceEndsTheReaderAsFailed)
{
    SettingsGuard settings;
    PackStream::ReceiveTimeout = 200ms;
    UdpRig rig(true);
    EXPECT_EQ(rig.ends->Pop(), true);
}

TEST(UdpPackReader, DropsADatagramLongerThanTheBuffer)
{
    LogCapture log("UDP packet reader");
    UdpRig rig(false);
    Bytes whole = ToBytes("too long for two bytes");
    // 22 body bytes and the 21-byte head make the 43 bytes named in the log, against a buffer of
    // 2. The datagram is dropped whole, so no part of it disturbs the parsing of the next body.
    PackStream::UdpSendToClientEntire(*rig.peer, rig.socket->LocalEndPoint(), whole, static_cast<int>(whole.size()));
    rig.Send(ToBytes("fits"));
    auto delivery = rig.bodies->Pop();
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->body, ToBytes("fits"));
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("dropped a datagram of 43 bytes"), std::string::npos);
}

} // namespace
} // namespace qel::test
