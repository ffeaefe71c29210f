// Scripts on real loopback sockets: connecting, reading with script callbacks (which run posted on
// the main thread), sending frames over TCP and UDP, end points as values, patched operations, and
// routes made from script tables answering a native client through a reader on a worker thread.
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "engine/MainThread.h"
#include "engine/Runtime.h"
#include "lua/LuaEnv.h"
#include "net/NetExports.h"
#include "net/ScriptRouteAction.h"
#include "net/ScriptEndPoint.h"
#include "net/UdpSocket.h"
#include "net/UserBase.h"

namespace qel::test {
namespace {

// Gives each test a script environment, a frame loop and a listener for scripts to connect to. The
// order of the members matters: they are built from top to bottom and destroyed in reverse, so the
// environment goes before the runtime, and the stream settings are restored last.
struct NetScript : testing::Test {
    NetScript()
    {
        env.Globals().Set("onMainThread", std::function<bool()>([] { return engine::MainThread::IsMainThread(); }));
        // The listener asked for port 0, so the system picked a free port and scripts must be told
        // which one.
        env.Globals().Set("port", static_cast<int>(listener.LocalPort()));
    }
    // Runs frames until the script's global is set; false when it stays nil.
    bool FramesUntil(const char* flag)
    {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        // The test is for nil and not for truth, so a flag that a callback sets to false also ends
        // the wait.
        while (!env.DoString<bool>(std::string("return ") + flag + " ~= nil")) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Callbacks posted by the reader run only while frames run here; sleeping alone would
            // never set the flag.
            runtime.Frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    SettingsGuard settings;
    // Before the environment, which exports the lists when it is created.
    bool listed = (ListNetClasses(), true);
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    lua::LuaEnv env;
    TcpListener listener{"127.0.0.1", 0};
};

TEST_F(NetScript, ReaderCallbacksRunOnTheMainThreadWithTheBody)
{
    // Each callback stores its results in one assignment, so once got or ended is set, the values
    // beside it are set as well. The variables are globals so that later chunks can read them.
    env.DoString(R"(
        c = native.TcpClient.Connect('127.0.0.1', port)
        native.PackStream.StartTcpResolving(1, c, 64, true, false,
            function(client, body) got, onMain, same = body, onMainThread(), rawequal(client, c) end,
            function(failed) ended, endFailed, endOnMain = true, failed, onMainThread() end))");
    // Connecting first and accepting afterwards works on one thread, because the system completes
    // the connection in the listener's queue.
    std::shared_ptr<TcpClient> server = listener.AcceptTcpClient();
    SendBody(*server, ToBytes("hello"));
    ASSERT_TRUE(FramesUntil("got"));
    const auto [body, onMain, same] = env.DoString<std::tuple<std::string, bool, bool>>("return got, onMain, same");
    EXPECT_EQ(body, "hello");
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(same);

    server->Close();
    ASSERT_TRUE(FramesUntil("ended"));
    // A close by the other side counts as a normal end, and the script's client no longer reports
    // itself connected. Comparing endFailed with false also rejects nil.
    EXPECT_TRUE(env.DoString<bool>("return endOnMain and endFailed == false and not c.Connected"));
}

// Runs both ways of sending from a script. The native ms parameter is passed by reference, so Lua
// gets its new content, the whole frame, as a second result after the length.
TEST_F(NetScript, ScriptsSendFramesWholeAndSliced)
{
    env.DoString("c = native.TcpClient.Connect('127.0.0.1', port)");
    std::shared_ptr<TcpClient> server = listener.AcceptTcpClient();
    for (const char* send : {"TcpSendToClientEntire", "SlicesTcpSendToClient"}) {
        const auto [length, ms] = env.DoString<std::tuple<int, std::string>>(
            std::string("return native.PackStream.") + send + "(c, 'ping', 4)");
        // 21 bytes of frame around the 4 bytes of 'ping'.
        EXPECT_EQ(length, 25) << send;
        EXPECT_EQ(ToBytes(ms), FrameOf(ToBytes("ping"))) << send;
        EXPECT_EQ(ReadBody(*server), ToBytes("ping")) << send;
    }
    EXPECT_EQ(env.DoString<std::string>("return tostring(c.RemoteEndPoint)"), "127.0.0.1:" + std::to_string(listener.LocalPort()));
}

TEST_F(NetScript, ScriptsSendAndReadDatagrams)
{
    auto native = std::make_shared<UdpSocket>(EndPoint::Resolve("127.0.0.1", 0));
    // The native socket's address goes to the script as a value, which serves both as the target
    // of the send and for the comparison with the sender below.
    env.Globals().Set("peer", native->LocalEndPoint());
    env.DoString(R"(
        u = native.UdpSocket.Bind(native.EndPoint('127.0.0.1', 0))
        native.PackStream.StartUdpResolving(u, '', false, nil,
            function(socket, sender, body) heard, from = body, sender end,
            function(failed) ended = true end)
        sent = native.PackStream.UdpSendToClientEntire(u, peer, 'datagram', 8))");
    // 21 bytes of frame plus the 8 bytes of 'datagram'.
    EXPECT_EQ(env.DoString<int>("return sent"), 29);
    Bytes buffer(64);
    EndPoint sender;
    // Besides the data this fills in sender, the address of the script's socket, to which the
    // reply below goes.
    ReceiveResult received = native->ReceiveFrom(buffer, Patience, sender);
    ASSERT_EQ(received.status, ReceiveStatus::Received);
    PackStream parser;
    parser.Write(buffer, static_cast<int>(received.count));
    ASSERT_EQ(parser.PackgeQueue.size(), 1u);
    EXPECT_EQ(parser.PackgeQueue.front(), ToBytes("datagram"));

    Bytes reply = ToBytes("back");
    // The frame leaves in slices, and the script's reader must join them again before it calls
    // back with the single body 'back'.
    ASSERT_GT(PackStream::SlicesUdpSendToClient(*native, sender, reply, 4), 0);
    ASSERT_TRUE(FramesUntil("heard"));
    EXPECT_TRUE(env.DoString<bool>("return heard == 'back' and from == peer"));
    // Closing the socket from the script must also end the reader that is working on it.
    env.DoString("u:Close()");
    ASSERT_TRUE(FramesUntil("ended"));
}

TEST_F(NetScript, EndPointsAreValues)
{
    const auto [address, port, text, same, other] = env.DoString<std::tuple<std::string, int, std::string, bool, bool>>(R"(
        local e = native.EndPoint('127.0.0.1', 9000)
        return e.Address, e.Port, tostring(e), e == native.EndPoint('127.0.0.1', 9000), e == native.EndPoint('127.0.0.1', 9001))");
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, 9000);
    EXPECT_EQ(text, "127.0.0.1:9000");
    EXPECT_TRUE(same);
    EXPECT_FALSE(other);
    // An end point made in Lua converts back to a native one that equals the natively resolved
    // one.
    EXPECT_EQ(env.DoString<EndPoint>("return native.EndPoint('127.0.0.1', 7)"), EndPoint::Resolve("127.0.0.1", 7));
    // Ports end at 65535, so 70000 must raise an error and not wrap round to another port.
    EXPECT_THROW(env.DoString("native.EndPoint('127.0.0.1', 70000)"), lua::LuaError);
    // Reading an unknown member raises an error, where a plain Lua table would give nil.
    EXPECT_THROW(env.DoString("return native.EndPoint('127.0.0.1', 1).Nope"), lua::LuaError);
}

TEST_F(NetScript, PatchedOperationsAnswerNativeCallersAndGetTheSharedClient)
{
    env.DoString("c = native.TcpClient.Connect('127.0.0.1', port)");
    // Held to the end of the test so that the connection stays open for the real send after the
    // patch is removed.
    std::shared_ptr<TcpClient> server = listener.AcceptTcpClient();
    // A patch returns the result first and then the new value of the by-reference ms; handing ms
    // back unchanged leaves the caller's buffer as it was.
    env.DoString(R"(native.hotfix(native.PackStream, 'SlicesTcpSendToClient',
        function(client, ms, length) patchedOn = client; return 99, ms end))");
    auto client = env.DoString<std::shared_ptr<TcpClient>>("return c");
    Bytes ms = ToBytes("x");
    // 99 can only come from the patch, since a real send of this one byte would return 22.
    EXPECT_EQ(PackStream::SlicesTcpSendToClient(*client, ms, 1), 99);
    // The native call passes a plain reference, yet the script must see the very object it already
    // holds as c, not a second wrapper of it.
    EXPECT_TRUE(env.DoString<bool>("return rawequal(patchedOn, c)"));
    env.DoString("native.hotfix(native.PackStream, 'SlicesTcpSendToClient', nil)");
    // With the patch removed the real send runs again: 21 bytes of frame plus 1 byte of body.
    EXPECT_EQ(PackStream::SlicesTcpSendToClient(*client, ms, 1), 22);
}

// A script user on the server end of a loopback connection, whose actions a native reader routes on
// its worker thread; the test's client is the other end.
struct NetScriptRoutes : NetScript {
    // The client and server members are already connected when this body runs. The script's
    // Serialize uses got, so Deserialized has to run before it; served therefore tells a waiting
    // test that the data has been stored too.
    NetScriptRoutes()
    {
        env.Globals().Set("server", server);
        env.DoString(R"(
            user = native.UserBase.Create(42, server)
            user.ActionManager:AddAction(7, {
                Deserialized = function(self, data) got, gotOnMain = data, onMainThread() end,
                TakeAction = function(self, u) sameUser = rawequal(u, user) end,
                Serialize = function(self) served = true; return 're:' .. got end }))");
        std::shared_ptr<ActionManager> manager = env.DoString<std::shared_ptr<UserBase>>("return user")->get_ActionManager();
        // The callbacks run for as long as the reader does: the first holds the manager by shared
        // pointer, the second uses this fixture, so the destructor has to wait for the reader's
        // end.
        PackStream::StartTcpResolving(1, server, 64, true, false,
                                      [manager](const std::shared_ptr<TcpClient>& c, Bytes body) { manager->Route(*c, body); },
                                      [this](bool failed) { ended.Push(failed); });
    }
    // Closing the client ends the reader at the other end. Waiting for its last callback keeps it
    // from pushing into ended after that member is destroyed; an empty result means that the
    // reader did not stop within the time limit.
    ~NetScriptRoutes() override
    {
        client->Close();
        EXPECT_TRUE(ended.Pop().has_value());
    }

    std::shared_ptr<TcpClient> client = TcpClient::Connect("127.0.0.1", listener.LocalPort());
    std::shared_ptr<TcpClient> server = listener.AcceptTcpClient();
    Mailbox<bool> ended;
};

// Flag 1, user id 42 in 8 bytes, action id 7 in 4 bytes, then the script's answer.
const Bytes AnswerToSeven{1, 42, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 'r', 'e', ':', 'h', 'i'};

TEST_F(NetScriptRoutes, ScriptRouteGetsTheDataOnTheMainThreadAndItsAnswerReachesTheClient)
{
    // The reader's reply must not go through the script's patch of Send.
    env.DoString("native.hotfix(native.ActionManager, 'Send', function() patchedSend = true; return 0 end)");
    // The action id 7 in four bytes, low byte first, followed by the data 'hi'.
    SendBody(*client, Bytes{7, 0, 0, 0, 'h', 'i'});
    ASSERT_TRUE(FramesUntil("served"));
    // Blocks without running frames, which is possible because the script has already done its
    // part when served is set.
    EXPECT_EQ(ReadBody(*client), AnswerToSeven);
    EXPECT_TRUE(env.DoString<bool>("return got == 'hi' and gotOnMain and sameUser and patchedSend == nil"));
    // The patch is set on the class and not on one manager, so it is taken off before the test
    // ends.
    env.DoString("native.hotfix(native.ActionManager, 'Send', nil)");
}

TEST_F(NetScriptRoutes, FailingScriptRouteIsLoggedWithItsIdSendsNothingAndTheReaderGoesOn)
{
    // Collects just the lines that start with this text, so other log output does not disturb the
    // count below.
    LogCapture log("User 42: the route of action 9 failed");
    // The error in the first function must stop the whole route: tookNine stays nil and 'never' is
    // not sent.
    env.DoString(R"(user.ActionManager:AddAction(9, {
        Deserialized = function(self, data) error('cannot read ' .. #data .. ' bytes') end,
        TakeAction = function(self, u) tookNine = true end,
        Serialize = function(self) return 'never' end }))");
    SendBody(*client, Bytes{9, 0, 0, 0, 1, 2, 3});
    // A second, valid action on the same connection shows that the reader survived the failure;
    // its answer also marks the point by which action 9 has been dealt with.
    SendBody(*client, Bytes{7, 0, 0, 0, 'h', 'i'});
    ASSERT_TRUE(FramesUntil("served"));
    // The first body the client gets is the answer to 7: action 9 sent nothing.
    EXPECT_EQ(ReadBody(*client), AnswerToSeven);
    EXPECT_TRUE(env.DoString<bool>("return tookNine == nil"));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The script's own message must reach the log; 3 is the number of data bytes after the
    // four-byte id.
    EXPECT_NE(lines[0].find("cannot read 3 bytes"), std::string::npos) << lines[0];
}

TEST_F(NetScriptRoutes, RoutesAreRemovedByIdAndTablesMustHoldTheThreeFunctions)
{
    EXPECT_TRUE(env.DoString<bool>("return user.ActionManager:RemoveAction(7)"));
    // The second removal finds nothing under the id and reports false without raising an error.
    EXPECT_FALSE(env.DoString<bool>("return user.ActionManager:RemoveAction(7)"));
    EXPECT_EQ(env.DoString<std::int64_t>("return user.UserId"), 42);
    EXPECT_TRUE(env.DoString<bool>("return rawequal(user.Client, server)"));
    // The message is checked too, which a plain EXPECT_THROW would not do. The table is refused
    // when it is added, not when the first action arrives.
    try {
        env.DoString("user.ActionManager:AddAction(3, { Deserialized = function() end, TakeAction = function() end })");
        ADD_FAILURE() << "a table without Serialize was taken as a route";
    } catch (const lua::LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("a route table needs the function 'Serialize'"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace qel::test
