// The packet stream as scripts see it in a real Lua environment: the shared settings and static
// operations under native.PackStream, and patches that answer native callers on the main thread
// while the parser and the readers keep their own unpatched bodies.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "lua/LuaEnv.h"
#include "net/NetExports.h"

namespace qel::test {
namespace {

// Members are built in declaration order and destroyed in reverse, so settings is in place before
// a script can write the shared settings and outlives the environment.
struct PackStreamScript : testing::Test {
    SettingsGuard settings;
    // Before the environment, which exports the lists when it is created.
    bool listed = (ListNetClasses(), true);
    lua::LuaEnv env;
};

std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(PackStreamScript, ScriptsFrameCheckAndChangeTheSharedSettings)
{
    // Lua's sub is 1-based and inclusive, so 1 to 21 is the whole head: 17 marker bytes and 4
    // length bytes. Scripts get the frame as a second result, where C++ callers find it in the
    // vector they passed.
    const auto [length, frame, announced, headLength] = env.DoString<std::tuple<int, std::string, int, int>>(R"(
        local P = native.PackStream
        local length, frame = P.Frame('\1\2\3', 3)
        return length, frame, P.VerificationHead(frame:sub(1, 21)), P.PackHeadLength())");
    EXPECT_EQ(length, 24);
    EXPECT_EQ(frame, AsText(FrameOf({1, 2, 3})));
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(headLength, 21);

    // Lua escapes are decimal: 57 and 48 are 0x39 and 0x30, lowest byte first, so the id is 0x3039
    // = 12345.
    const auto [id, ms, same] = env.DoString<std::tuple<int, std::string, bool>>(R"(
        local P = native.PackStream
        local id, ms = P.VerificationReach('', P.PackRegister .. '\57\48\0\0')
        return id, ms, P.EqualsBytes(P.PackQuit, P.PackQuit))");
    EXPECT_EQ(id, 12345);
    // The explicit length is needed because the id bytes contain zeros, at which a plain C string
    // would end.
    EXPECT_EQ(ms, std::string("\x39\x30\0\0", 4));
    EXPECT_TRUE(same);

    env.DoString("native.PackStream.BufferSize = 5; native.PackStream.PackStandingLength = 2");
    EXPECT_EQ(PackStream::BufferSize, 5);
    EXPECT_EQ(PackStream::PackStandingLength, 2);
    EXPECT_EQ(PackStream::PackHeadLength(), 19u);
}

TEST_F(PackStreamScript, PatchAnswersNativeCallersButNotTheParser)
{
    const Bytes frame = FrameOf({7, 8});
    const Bytes head(frame.begin(), frame.begin() + 21);
    env.DoString("native.hotfix(native.PackStream, 'VerificationHead', function(bts) return #bts + 100 end)");
    // The patch sees the size of its argument: 21 + 100 here, and 1 + 100 for a message the
    // unpatched body would answer with 0.
    EXPECT_EQ(PackStream::VerificationHead(head), 121);
    EXPECT_EQ(PackStream::VerificationHead(Bytes{1}), 101);

    // Had Write asked the patch, the announced length would not be 2 and this body would not come
    // out.
    PackStream parser;
    parser.Write(frame, static_cast<int>(frame.size()));
    ASSERT_EQ(parser.PackgeQueue.size(), 1u);
    EXPECT_EQ(parser.PackgeQueue.front(), (Bytes{7, 8}));

    env.DoString("native.hotfix(native.PackStream, 'VerificationHead', nil)");
    EXPECT_EQ(PackStream::VerificationHead(head), 2);
}

TEST_F(PackStreamScript, ReadersNeverRunAScriptsPatchOnTheirThread)
{
    LoopbackPair pair;
    const Bytes quit = FrameOf(PackStream::PackQuit);
    env.DoString(R"(
        native.hotfix(native.PackStream, { EqualsBytes = function() error('patched on a reader') end,
                                           Frame = function() error('patched on a reader') end }))");
    auto ends = std::make_shared<Mailbox<bool>>();
    PackStream::StartTcpResolving(1, pair.local, 64, true, false, {}, [ends](bool failed) { ends->Push(failed); });
    ASSERT_TRUE(pair.peer->Send(quit, quit.size()));
    EXPECT_EQ(ReadBody(*pair.peer), PackStream::PackQuit);
    EXPECT_EQ(ends->Pop(), false);
    // The same patch does throw on this thread, which proves it was installed while the reader
    // compared the quit and framed its answer.
    EXPECT_THROW(PackStream::EqualsBytes({}, {}), lua::LuaError);
}

} // namespace
} // namespace qel::test
