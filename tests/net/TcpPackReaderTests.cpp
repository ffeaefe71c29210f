/*
 * Runs readers on one end of a loopback TCP connection while the test plays the remote side on the
 * other. The reader's callbacks push bodies and the final result into mailboxes, which the test
 * thread pops with a time limit, so no test shares plain data with a reader. Waiting for the end
 * before taking the bodies makes the list final. The end result is true for silence in heartbeat
 * mode and for a throwing callback, and false for a quit, a close or a lost connection.
 */
#include <gtest/gtest.h>

#include <thread>

#include "NetTestSupport.h"

namespace qel::test {
namespace {

// What one reader reported through its callbacks.
struct Reports {
    // Shared ownership lets the callbacks keep their own reference, so a reader that outlasts this
    // object still has a mailbox to push into.
    std::shared_ptr<Mailbox<Bytes>> bodies = std::make_shared<Mailbox<Bytes>>();
    std::shared_ptr<Mailbox<bool>> ends = std::make_shared<Mailbox<bool>>();

    void Start(const std::shared_ptr<TcpClient>& client, bool isTask, bool isHeart)
    {
        PackStream::StartTcpResolving(
            7, client, 64, isTask, isHeart,
            [bodies = bodies, client](const std::shared_ptr<TcpClient>& from, Bytes body) {
                EXPECT_EQ(from, client);
                bodies->Push(std::move(body));
            },
            [ends = ends](bool failed) { ends->Push(failed); });
    }
};

TEST(TcpPackReader, QuitIsAnsweredAndEndsTheReaderAsNotFailed)
{
    // Both values of isTask must give the same behaviour.
    for (bool isTask : {false, true}) {
        SCOPED_TRACE(isTask);
        LoopbackPair pair;
        Reports reports;
        reports.Start(pair.local, isTask, false);
        // One write: bodies behind the quit are not delivered.
        Bytes all = FrameOf(ToBytes("before"));
        const Bytes quit = FrameOf(PackStream::PackQuit);
        const Bytes late = FrameOf(ToBytes("late"));
        all.insert(all.end(), quit.begin(), quit.end());
        all.insert(all.end(), late.begin(), late.end());
        // Sent together, the late body may already be parsed when the quit is handled, so the
        // reader has to stop delivering and not merely stop receiving.
        ASSERT_TRUE(pair.peer->Send(all, all.size()));

        EXPECT_EQ(ReadBody(*pair.peer), PackStream::PackQuit);
        EXPECT_EQ(reports.ends->Pop(), false);
        EXPECT_EQ(reports.bodies->TakeAll(), std::vector<Bytes>{ToBytes("before")});
    }
}

TEST(TcpPackReader, HeartbeatsReachTheCallbackOnlyOutsideHeartbeatMode)
{
    const struct {
        bool isHeart;
        std::vector<Bytes> delivered;
    } cases[] = {
        {true, {ToBytes("one"), ToBytes("two")}},
        {false, {ToBytes("one"), PackStream::PackHeart, ToBytes("two")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isHeart);
        LoopbackPair pair;
        Reports reports;
        reports.Start(pair.local, false, c.isHeart);
        // The closing quit gives the test an end to wait for. Once it is reported, a missing
        // heartbeat was really swallowed and is not just late.
        for (const Bytes& body : {ToBytes("one"), PackStream::PackHeart, ToBytes("two"), PackStream::PackQuit})
            SendBody(*pair.peer, body);
        EXPECT_EQ(reports.ends->Pop(), false);
        EXPECT_EQ(reports.bodies->TakeAll(), c.delivered);
    }
}

TEST(TcpPackReader, SilenceInHeartbeatModeEndsTheReaderAsFailedAfterAQuit)
{
    SettingsGuard settings;
    // Set before the reader starts, so the whole run uses the short limit.
    PackStream::ReceiveTimeout = 400ms;
    LoopbackPair pair;
    Reports reports;
    reports.Start(pair.local, true, true);

    // Heartbeats well inside the limit keep the reader alive for twice its length.
    for (int beat = 0; beat < 16; ++beat) {
        SendBody(*pair.peer, PackStream::PackHeart);
        std::this_thread::sleep_for(50ms);
    }
    // A wait of zero only looks: no end may have been reported yet.
    EXPECT_EQ(reports.ends->Pop(0ms), std::nullopt);

    // The beats have stopped here. The reader sends a quit to the silent peer and then reports the
    // failure.
    EXPECT_EQ(ReadBody(*pair.peer), PackStream::PackQuit);
    EXPECT_EQ(reports.ends->Pop(), true);
    EXPECT_TRUE(reports.bodies->TakeAll().empty());
}

TEST(TcpPackReader, SilenceOutsideHeartbeatModeIsNoFailure)
{
    SettingsGuard settings;
    PackStream::ReceiveTimeout = 100ms;
    LoopbackPair pair;
    Reports reports;
    reports.Start(pair.local, false, false);
    // Waits five times the limit. The quit that follows shows the reader was still receiving and
    // had not stopped unreported.
    EXPECT_EQ(reports.ends->Pop(500ms), std::nullopt);
    SendBody(*pair.peer, PackStream::PackQuit);
    EXPECT_EQ(reports.ends->Pop(), false);
}

TEST(TcpPackReader, PeerClosingEndsTheReaderAsALostConnection)
{
    for (bool isHeart : {false, true}) {
        SCOPED_TRACE(isHeart);
        LoopbackPair pair;
        Reports reports;
        reports.Start(pair.local, false, isHeart);
        SendBody(*pair.peer, ToBytes("last words"));
        // Destroying the peer closes its end after the body was sent. That body must still be
        // delivered, and even in heartbeat mode the close counts as a lost connection and not as
        // silence.
        pair.peer.reset();

        EXPECT_EQ(reports.ends->Pop(), false);
        EXPECT_FALSE(pair.local->Connected());
        EXPECT_EQ(reports.bodies->TakeAll(), std::vector<Bytes>{ToBytes("last words")});
    }
}

TEST(TcpPackReader, ClosingTheClientHereEndsTheReader)
{
    LoopbackPair pair;
    Reports reports;
    reports.Start(pair.local, true, false);
    // The close comes from this thread, possibly while the reader is waiting for data, and has to
    // end that wait.
    pair.local->Close();
    EXPECT_EQ(reports.ends->Pop(), false);
}

TEST(TcpPackReader, AClientThatIsNotConnectedEndsAtOnce)
{
    LoopbackPair pair;
    // Closed before the start: the call itself does not throw, and the end arrives through the
    // callback as usual.
    pair.local->Close();
    Reports reports;
    reports.Start(pair.local, false, false);
    EXPECT_EQ(reports.ends->Pop(), false);
}

TEST(TcpPackReader, ACallbackThatThrowsEndsTheReaderAsFailed)
{
    LoopbackPair pair;
    LogCapture log("TCP packet reader 3");
    auto ends = std::make_shared<Mailbox<bool>>();
    PackStream::StartTcpResolving(
        3, pair.local, 16, false, false,
        [](const std::shared_ptr<TcpClient>&, Bytes) { throw std::runtime_error("script error"); },
        [ends](bool failed) { ends->Push(failed); });
    SendBody(*pair.peer, ToBytes("boom"));
    EXPECT_EQ(ends->Pop(), true);
    // The log is read only after the end was popped, so this relies on the reader logging the
    // exception before it reports its end.
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("script error"), std::string::npos);
}

TEST(TcpPackReader, RefusesAMissingClientOrBuffer)
{
    LoopbackPair pair;
    // Bad arguments are thrown straight to the caller; with no callbacks given there is no other
    // way to report them.
    EXPECT_THROW(PackStream::StartTcpResolving(1, nullptr, 16, false, false, nullptr, nullptr), std::invalid_argument);
    EXPECT_THROW(PackStream::StartTcpResolving(1, pair.local, 0, false, false, nullptr, nullptr), std::invalid_argument);
}

} // namespace
} // namespace qel::test
