// The download handler against the in-process content server: resuming a partial ".temp" file, a
// transfer cut off and resumed, a server that ignores the range, an error answer, the empty chunk
// that stops, the path split, and the script's side (real Lua, paths kept to the data folder).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../assets/AssetTestSupport.h"
#include "../lua/ScriptError.h"
#include "content/ContentExports.h"
#include "content/HotDownloadHandler.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "lua/LuaEnv.h"

namespace qel {
namespace {

using namespace assets::testing;
using engine::testing::PumpUntil;

// Runs a real transfer against the server or feeds the handler by hand. Data gathers in SavePath()
// plus ".temp" and reaches SavePath() only on completion, so the tests look at both files.
class HotDownloadHandlerTest : public ::testing::Test {
protected:
    HotDownloadHandlerTest()
    {
        // A repeating alphabet makes misplaced data visible: byte 2500 is 'e', since 2500 % 26 is
        // 4, while a transfer wrongly restarted there would write 'a'.
        body.reserve(5000);
        for (int i = 0; i < 5000; ++i)
            body.push_back(static_cast<char>('a' + i % 26));
        WriteText(temp.path / "server" / "case.bin", body);
    }

    // Lies inside the runtime's data folder, which the script test depends on.
    std::string SavePath() const { return (temp.path / "data" / "dl" / "case.bin").string(); }

    // Starts a download of case.bin and runs frames until it has ended.
    void Download(HotDownloadHandler& handler)
    {
        // The results are not cleared here. Before a second download in one test, reset completed
        // and failed, or the wait below ends at once on the old value.
        handler.eventComplete = [this](const std::string& path) { completed = path; };
        handler.eventFailed = [this](const std::string& what) { failed = what; };
        handler.StartDownload(server.Url("main") + "/case.bin");
        PumpUntil(runtime, [this] { return completed || failed; });
    }

    TempFolder temp;
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep, .dataDir = temp.path / "data"}};
    ContentServer server{temp.path / "server"};
    std::string body;
    std::optional<std::string> completed;
    std::optional<std::string> failed;
};

TEST_F(HotDownloadHandlerTest, APartialFileOf1000BytesAndAContentLengthOf500MakeATotalOf1500)
{
    WriteText(SavePath() + ".temp", std::string(1000, 'x'));
    HotDownloadHandler handler(SavePath(), 1024);
    // The constructor already picks up the size of the partial file, before any request is made.
    EXPECT_EQ(handler.DownloadedFileLen, 1000);
    std::vector<std::int64_t> told;
    // Both callbacks write to one list, so the check covers their order too: the total first, then
    // the length of this answer.
    handler.eventTotalLength = [&told](std::int64_t n) { told.push_back(n); };
    handler.eventContentLength = [&told](std::int64_t n) { told.push_back(n); };
    // The announced length covers only the remaining bytes, so the total is 1000 + 500 = 1500.
    handler.ReceiveContentLength(500);
    EXPECT_EQ(handler.TotalFileLen, 1500);
    EXPECT_EQ(told, (std::vector<std::int64_t>{1500, 500}));
    EXPECT_FALSE(handler.IsDone);
}

TEST_F(HotDownloadHandlerTest, ACutOffDownloadResumedEndsWithTheWholeFileAtTheSavePath)
{
    // The server breaks off this file once, after 2500 of its 5000 bytes; the second request is
    // served normally.
    server.dropOnce.insert("case.bin");
    {
        // Handlers that start a transfer are held by shared_ptr in these tests; those fed by hand
        // are plain locals.
        auto first = std::make_shared<HotDownloadHandler>(SavePath(), 4096);
        Download(*first);
        ASSERT_TRUE(failed);
        EXPECT_NE(failed->find("case.bin.temp"), std::string::npos) << *failed;
        // Close ends the first handler's use of the partial file but keeps the file, which the
        // second handler then continues.
        first->Close();
    }
    EXPECT_EQ(ReadText(SavePath() + ".temp"), body.substr(0, 2500));
    EXPECT_FALSE(fs::exists(SavePath()));

    // Without this the wait in the second Download would end immediately.
    failed.reset();
    auto second = std::make_shared<HotDownloadHandler>(SavePath(), 4096);
    EXPECT_EQ(second->DownloadedFileLen, 2500);
    std::vector<float> progress;
    second->eventProgress = [&progress](float p) { progress.push_back(p); };
    Download(*second);
    ASSERT_FALSE(failed) << *failed;
    EXPECT_EQ(*completed, SavePath());
    EXPECT_TRUE(second->IsDone);
    EXPECT_EQ(second->TotalFileLen, 5000);
    EXPECT_EQ(ReadText(SavePath()), body);
    EXPECT_FALSE(fs::exists(SavePath() + ".temp"));
    // Two requests were made but one range is recorded: the first began with no partial file and
    // the second asked from byte 2500.
    EXPECT_EQ(server.ranges, std::vector<std::string>{"bytes=2500-"});
    ASSERT_FALSE(progress.empty());
    // Progress counts the bytes already on disk, so the first report is above 2500 / 5000 = 0.5.
    EXPECT_GT(progress.front(), 0.5f);
    EXPECT_EQ(progress.back(), 1.0f);
}

// Appending the full answer to the partial file would give 1000 + 5000 bytes, so the handler has
// to drop what it had and begin again.
TEST_F(HotDownloadHandlerTest, AServerThatSendsTheWholeFileInsteadOfTheRestStartsItOver)
{
    server.ignoreRange.insert("case.bin");
    WriteText(SavePath() + ".temp", body.substr(0, 1000));
    auto handler = std::make_shared<HotDownloadHandler>(SavePath(), 512);
    Download(*handler);
    ASSERT_TRUE(completed);
    EXPECT_EQ(ReadText(SavePath()), body);
}

TEST_F(HotDownloadHandlerTest, AnErrorAnswerIsNotWrittenAndTheFileIsNotMoved)
{
    WriteText(SavePath() + ".temp", "kept");
    auto handler = std::make_shared<HotDownloadHandler>(SavePath(), 512);
    // Set by hand because Download() asks for case.bin, and this test needs a file the server does
    // not have.
    handler->eventComplete = [this](const std::string& path) { completed = path; };
    handler->eventFailed = [this](const std::string& what) { failed = what; };
    handler->StartDownload(server.Url("main") + "/missing.bin");
    PumpUntil(runtime, [this] { return completed || failed; });
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("HTTP 404"), std::string::npos) << *failed;
    EXPECT_FALSE(handler->IsDone);
    EXPECT_FALSE(fs::exists(SavePath()));
    // The body of an error answer must not end up in the partial file, or a later resume would
    // continue from wrong bytes.
    EXPECT_EQ(ReadText(SavePath() + ".temp"), "kept");
    // Unlike Close, ErrorDispose deletes the partial file, so the next attempt would start from
    // nothing.
    handler->ErrorDispose();
    EXPECT_FALSE(fs::exists(SavePath() + ".temp"));
}

TEST_F(HotDownloadHandlerTest, AnEmptyChunkStopsTheDownloadAndKeepsThePartialFile)
{
    std::vector<std::string> logged;
    // Listening starts before the handler exists, so the single expected line also shows that
    // creating it and the first chunk log nothing.
    engine::ScopedLogListener capture([&logged](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    HotDownloadHandler handler(SavePath(), 512);
    const std::byte some[3] = {std::byte{'a'}, std::byte{'b'}, std::byte{'c'}};
    EXPECT_TRUE(handler.ReceiveData(std::span<const std::byte>(some)));
    // The return value tells the transfer whether to go on: true for a chunk with data, false for
    // an empty one.
    EXPECT_FALSE(handler.ReceiveData(std::span<const std::byte>()));
    EXPECT_EQ(logged, std::vector<std::string>{"【下载】下载文件case.bin，没有获取到数据，下载终止"});
    handler.Close();
    EXPECT_EQ(ReadText(SavePath() + ".temp"), "abc");
}

TEST_F(HotDownloadHandlerTest, ANothingLeftAnswerCompletesAtOnce)
{
    WriteText(SavePath() + ".temp", "all of it");
    HotDownloadHandler handler(SavePath(), 512);
    // Zero bytes left means the partial file is already whole, so it is moved without any data
    // arriving. The total is 0 + 9, the length of "all of it".
    handler.ReceiveContentLength(0);
    EXPECT_TRUE(handler.IsDone);
    EXPECT_EQ(ReadText(SavePath()), "all of it");
    EXPECT_EQ(handler.TotalFileLen, 9);
}

TEST_F(HotDownloadHandlerTest, TheSavePathIsSplitAtItsLastSlashAfterBackslashesAreTurned)
{
    const auto dir = (temp.path / "data").string();
    const struct {
        // The second path mixes both kinds of slash: "/c\\d/e.bin" must give the folder "/c/d" and
        // the name "e.bin", which needs the backslashes turned before the split.
        std::string given, dir, name;
    } cases[] = {
        {dir + "\\a\\b.txt", dir + "/a", "b.txt"},
        {dir + "/c\\d/e.bin", dir + "/c/d", "e.bin"},
    };
    for (const auto& c : cases) {
        HotDownloadHandler handler(c.given, 16);
        EXPECT_EQ(handler.DirPath, c.dir) << c.given;
        EXPECT_EQ(handler.FileName, c.name) << c.given;
        EXPECT_EQ(handler.m_TempFilePath, c.dir + "/" + c.name + ".temp") << c.given;
        // Constructing the handler is enough to create the missing folders and the partial file.
        EXPECT_TRUE(fs::exists(handler.m_TempFilePath)) << c.given;
    }
}

TEST_F(HotDownloadHandlerTest, ScriptsDownloadIntoTheDataFolderOnly)
{
    // Must come before the environment, which reads the class lists when it is created.
    ListContentClasses();
    lua::LuaEnv env;
    env.Globals().Set("url", server.Url("main") + "/case.bin");
    env.Globals().Set("path", SavePath());
    env.Globals().Set("outside", (temp.path / "elsewhere.bin").string());
    env.DoString(R"(
        handler = native.HotDownloadHandler(path, 4096)
        handler.eventComplete = function(p) done = p end
        handler:StartDownload(url))");
    // The callback sets the global done, so it stays nil until the download completes.
    PumpUntil(runtime, [&env] { return env.DoString<bool>("return done ~= nil"); });
    EXPECT_EQ(env.DoString<std::string>("return done"), SavePath());
    EXPECT_EQ(ReadText(SavePath()), body);
    EXPECT_NE(lua::testing::ErrorOf(env, "native.HotDownloadHandler(outside, 16)").find("outside the data folder"),
              std::string::npos);
    // The path is refused before the handler creates its partial file, so nothing is left outside
    // the data folder.
    EXPECT_FALSE(fs::exists(temp.path / "elsewhere.bin.temp"));
    env.DoString("handler = nil");
}

} // namespace
} // namespace qel
