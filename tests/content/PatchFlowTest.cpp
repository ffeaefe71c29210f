/*
 * Exercises the static message hub and the machine of named nodes on their own, then the whole
 * patch update that uses both. An update test publishes a package into a folder, serves it from a
 * ContentServer, begins with StartHost and pumps the runtime until the start task ends or enough
 * has been logged. Failures that may pass leave the task waiting while the step is tried again; a
 * refused release or an exception faults it. The outcome is read from what the run leaves behind:
 * the recorded states, log lines, tips and progress, the cached files and the server's list of
 * requests.
 */
#include "content/PatchUpdater.h"

#include <chrono>

#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "content/EventLoadManager.h"
#include "assets/ReleaseCheck.h"
#include "assets/Sha256.h"
#include "engine/Ed25519.h"
#include "content/FailureText.h"
#include "content/PackageUpdate.h"
#include "content/FsmManager.h"
#include "session/SessionState.h"

namespace qel {
namespace {

using namespace testing;
using Messages = PatchEventMessageDefine;

struct TestMessage final : IEventMessage {
    // The duplicate warning expected from EventGroup ends with this name.
    static constexpr std::string_view TypeName = "TestMessage";
};

// The hub and the machine are shared statics: each test starts and ends with a new session's.
class SharedStaticsTest : public ::testing::Test {
protected:
    void SetUp() override { SessionState::Reset(); }
    void TearDown() override { SessionState::Reset(); }
};
using EventLoadManagerTest = SharedStaticsTest;
using EventGroupTest = SharedStaticsTest;
using FsmManagerTest = SharedStaticsTest;

TEST_F(EventLoadManagerTest, ListenersRunLastRegisteredFirstAndADuplicateIsKeptOnce)
{
    std::vector<std::string> calls;
    EventListener first = MakeEventListener([&](const IEventMessage&) { calls.push_back("first"); });
    // Declared before the lambda that captures it by reference: the listener needs its own handle
    // to remove itself, and the handle only gets its value from the assignment that follows.
    EventListener second;
    second = MakeEventListener([&](const IEventMessage&) {
        calls.push_back("second");
        EventLoadManager::RemoveListener<TestMessage>(second); // removes itself while called
    });
    EventLoadManager::AddListener<TestMessage>(first);
    EventLoadManager::AddListener<TestMessage>(second);
    // The typeid form and the template form address the same list, so this third add is a
    // duplicate and the count stays at 2.
    EventLoadManager::AddListener(typeid(TestMessage), first);
    EXPECT_EQ(EventLoadManager::GetAllListenerCount(), 2);

    EventLoadManager::SendMessage(TestMessage{});
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
    // The removal during the first send neither kept "first" from running then nor was put off:
    // this send reaches "first" alone.
    EventLoadManager::SendMessage(TestMessage{});
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first", "first"}));
    EventLoadManager::RemoveListener<TestMessage>(first);
    EXPECT_EQ(EventLoadManager::GetAllListenerCount(), 0);
}

TEST_F(EventGroupTest, ADuplicateIsReportedAndAllAreTakenBack)
{
    std::vector<std::string> warnings;
    // Declared after warnings, so it is destroyed before the vector its callback writes to.
    engine::ScopedLogListener listen([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning)
            warnings.emplace_back(text);
    });
    int calls = 0;
    const EventListener listener = MakeEventListener([&](const IEventMessage&) { ++calls; });
    EventGroup group;
    group.AddListener<TestMessage>(listener);
    group.AddListener<TestMessage>(listener);
    EXPECT_EQ(warnings, std::vector<std::string>{"Event listener is exist : TestMessage"});
    EventLoadManager::SendMessage(TestMessage{});
    // One call takes the listener off the hub although it was added twice. The total of 1 shows
    // both that the duplicate add gave no second call and that the later send reached nobody.
    group.RemoveAllListener();
    EventLoadManager::SendMessage(TestMessage{});
    EXPECT_EQ(calls, 1);
}

// Counts its entries and exits, so a test can tell a node that was really left and entered again
// from one that merely stayed current.
class CountingNode final : public IFsmNode {
public:
    explicit CountingNode(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    void OnEnter() override { ++entered; }
    void OnUpdate() override {}
    void OnExit() override { ++exited; }
    int entered = 0;
    int exited = 0;

private:
    std::string name_;
};

TEST_F(FsmManagerTest, LookupsByNameTransitionsAndUnknownNames)
{
    std::vector<std::string> lines;
    engine::ScopedLogListener listen([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    auto a = std::make_shared<CountingNode>("TestNodeA");
    auto twin = std::make_shared<CountingNode>("TestNodeA");
    auto b = std::make_shared<CountingNode>("TestNodeB");
    // Four adds, three of them under one name, log a single line. The first node keeps the name:
    // GetNode gives a, and twin is never entered.
    FsmManager::AddNode(a);
    FsmManager::AddNode(a);
    FsmManager::AddNode(twin);
    FsmManager::AddNode(b);
    EXPECT_EQ(lines, std::vector<std::string>{"Node TestNodeA already existed"});
    EXPECT_EQ(FsmManager::GetNode("TestNodeA"), a.get());
    EXPECT_THROW(FsmManager::AddNode(nullptr), std::invalid_argument);

    // An unknown entry node is only logged, and the machine stays without a current node. A null
    // node or an empty transition name throws instead.
    FsmManager::Run("TestNodeNone");
    EXPECT_EQ(lines.back(), "Not found entry node : TestNodeNone");
    EXPECT_EQ(FsmManager::CurrentNodeName(), "");

    FsmManager::Run("TestNodeA");
    FsmManager::Transition("TestNodeB");
    EXPECT_EQ(lines.back(), "FSM change TestNodeA to TestNodeB");
    // The target is looked up before the current node is left: b stays current, and its single
    // exit comes from the revert below.
    FsmManager::Transition("TestNodeMissing");
    EXPECT_EQ(lines.back(), "Can not found node TestNodeMissing");
    EXPECT_EQ(FsmManager::CurrentNodeName(), "TestNodeB");
    FsmManager::RevertToPreviousNode();
    EXPECT_EQ(FsmManager::CurrentNodeName(), "TestNodeA");
    FsmManager::Transition("TestNodeA"); // re-entry: exit, then entry
    EXPECT_EQ(FsmManager::PreviousNodeName(), "TestNodeA");
    // a is entered by Run, by the revert and by the re-entry, which makes 3; it is left for b and
    // again by the re-entry, which makes 2.
    EXPECT_EQ(a->entered, 3);
    EXPECT_EQ(a->exited, 2);
    EXPECT_EQ(b->entered, 1);
    EXPECT_EQ(b->exited, 1);
    EXPECT_EQ(twin->entered, 0);
    EXPECT_THROW(FsmManager::Transition(""), std::invalid_argument);
}

class PatchFlowTest : public ContentTest {
protected:
    // Registers the state callback before the start, so the first state is recorded too. The task
    // comes back unfinished in most cases, and the caller has to pump the runtime for it to
    // advance.
    engine::Task<bool> StartHost(const std::string& base)
    {
        Configure();
        AssetProxy::InitHostCallbacks([this](const Messages::PatchStatesChange& m) { states.push_back(m.CurrentStates); }, nullptr);
        return AssetProxy::StartAssetEngine(PlayMode::Host, base, base, "");
    }
    // Matches whole lines only; LinesWith is the one that finds a part of a line.
    int Count(const std::string& text) const
    {
        return static_cast<int>(std::ranges::count_if(log, [&](const LogLine& line) { return line.text == text; }));
    }
    std::vector<std::string> LinesWith(const std::string& part) const
    {
        std::vector<std::string> lines;
        for (const auto& line : log)
            if (line.text.find(part) != std::string::npos)
                lines.push_back(line.text);
        return lines;
    }
    // Waits in real time, since the retry delays and the server's answers do not follow a count of
    // frames. PumpUntil's own limit is set five seconds later, so the condition ends the wait and
    // not the limit.
    void PumpFor(double seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        PumpUntil(runtime, [&] { return std::chrono::steady_clock::now() >= until; }, seconds + 5);
    }
    // Counts every time the file was asked for, repeats included, which is what the retry limits
    // are checked against.
    int Requests(const ContentServer& server, const std::string& file) const
    {
        return static_cast<int>(std::ranges::count(server.requested, file));
    }

    std::vector<EPatchStates> states;
};

TEST_F(PatchFlowTest, AnUpToDatePackageGoesStraightToDone)
{
    Publish("Common", "3", Published());
    // With the same release in the built-in folder no bundle is missing, so the flow goes from
    // CreateDownloader to PatchDone without DownloadWebFiles and never shows the loading bar.
    Publish("Common", "3", Builtin() / AssetProxy::BuiltinFolderName); // everything ships already
    ContentServer server(Published());
    int found = 0;
    const EventListener onFound = MakeEventListener([&](const IEventMessage&) { ++found; });
    EventLoadManager::AddListener<Messages::FoundUpdateFiles>(onFound);
    auto start = StartHost(server.Url("main"));
    EXPECT_TRUE(PumpResult(runtime, start));
    // The listener refers to the local counter, so it has to leave the static hub before the test
    // function ends.
    EventLoadManager::RemoveListener<Messages::FoundUpdateFiles>(onFound);

    EXPECT_EQ(states, (std::vector<EPatchStates>{EPatchStates::UpdateStaticVersion, EPatchStates::UpdateManifest,
                                                 EPatchStates::CreateDownloader, EPatchStates::PatchDone}));
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(PatchUpdater::HasDownloadFile);
    // The count is 1 when nothing had to be downloaded and 2 after a run with a download, as the
    // next test shows.
    EXPECT_EQ(PatchUpdater::TotalUpdatedPackageNum, 1);
    EXPECT_TRUE(Logged("Found static version : 3"));
    EXPECT_TRUE(Logged("没有发现需要下载的资源"));
    EXPECT_EQ(loadingBarShown, 0);
    EXPECT_EQ(tips, (std::vector<std::pair<std::string, float>>{{"更新检测中...", 1.0f}}));
}

TEST_F(PatchFlowTest, MissingBundlesAreDownloadedWithTheMainPackageFillingHalfTheBar)
{
    // Published for the server only, with nothing built in, so every bundle of the manifest has to
    // come over the network; the manifest is kept to check count and hashes.
    const assets::Manifest manifest = Publish("Common", "4", Published());
    ContentServer server(Published());
    auto start = StartHost(server.Url("main"));
    EXPECT_TRUE(PumpResult(runtime, start, 30));

    EXPECT_EQ(states, (std::vector<EPatchStates>{EPatchStates::UpdateStaticVersion, EPatchStates::UpdateManifest,
                                                 EPatchStates::CreateDownloader, EPatchStates::DownloadWebFiles,
                                                 EPatchStates::PatchDone}));
    EXPECT_TRUE(PatchUpdater::HasDownloadFile);
    EXPECT_EQ(PatchUpdater::TotalUpdatedPackageNum, 2);
    EXPECT_EQ(loadingBarShown, 1);
    EXPECT_TRUE(Logged("一共发现了" + std::to_string(manifest.Bundles().size()) + "个资源需要更新下载。"));
    ASSERT_FALSE(progress.empty());
    // Every report is flagged as the main package's and stays at or below 0.5, and the last one
    // lands on 0.5; the upper half of the bar is never used here.
    for (const auto& [value, main] : progress) {
        EXPECT_TRUE(main);
        EXPECT_LE(value, 0.5f);
    }
    EXPECT_FLOAT_EQ(progress.back().first, 0.5f);
    // Hashing the cached files catches a bundle that was stored under the right name but cut short
    // or altered, which the states and the bar would not show.
    for (const auto& bundle : manifest.Bundles())
        EXPECT_EQ(assets::Sha256::OfFile(Cache() / "Common" / bundle.name), bundle.sha256);
}

TEST_F(PatchFlowTest, AServerThatIsDownIsAskedForTheVersionAgainAndAgain)
{
    auto start = StartHost("http://127.0.0.1:1"); // nothing listens there
    // Stopping at the fourth attempt means three failures lie between the attempts, so the
    // sequence has at least 4 + 3 = 7 entries.
    PumpUntil(runtime, [&] { return Count("Update static version.") >= 4; });
    EXPECT_FALSE(start.IsCompleted());
    // Each attempt: the state message, then the failure, then the next attempt.
    std::vector<std::string> sequence;
    for (const auto& line : log) {
        if (line.text == "Update static version.")
            sequence.push_back("attempt");
        else if (line.level == engine::LogLevel::Error && line.text.find("version request failed") != std::string::npos)
            sequence.push_back("failure");
    }
    ASSERT_GE(sequence.size(), 7u);
    // Strict alternation, attempts at even places, shows that no attempt starts before the one
    // before it has failed and that no failure is logged twice.
    for (std::size_t i = 0; i < sequence.size(); ++i)
        EXPECT_EQ(sequence[i], i % 2 == 0 ? "attempt" : "failure") << i;
    EXPECT_EQ(FsmManager::CurrentNodeName(), "FsmUpdateStaticVersion");
}

TEST_F(PatchFlowTest, AMainPackageReleaseThatIsNotTheConfiguredPublishersFailsTheStartUntriedAgain)
{
    // Two different keys are generated: this one's public half goes into the settings, while the
    // release below is signed with the other. The signature is well formed but belongs to the
    // wrong publisher.
    const std::string publisher = engine::Ed25519::GeneratePrivateKeyPem();
    assets::WritePackage(assets::ReadPackagePlan(Source(), "Common"), "3", Published(), ContentScrambler(ScrambleSettings{}),
                         assets::ReleaseSigning{engine::Ed25519::GeneratePrivateKeyPem(), 1});
    // Written before StartHost, so the key is in place when the release is checked.
    WriteText(temp.path / "data" / "settings.json",
              nlohmann::json{{assets::ReleaseCheck::PublicKeySetting,
                              engine::Ed25519::PublicKeyHex(engine::Ed25519::PublicKeyOf(publisher))}}.dump());
    ContentServer server(Published());
    auto start = StartHost(server.Url("main"));
    PumpUntil(runtime, [&] { return start.IsCompleted(); });
    EXPECT_THROW((void)start.Result(), assets::ReleaseRefused);
    // One request for the version and none for the manifest: the refusal comes before anything
    // else of the release is fetched, and unlike a failed request it is not retried.
    EXPECT_EQ(Requests(server, "Common.version"), 1);
    EXPECT_EQ(Requests(server, "Common_3.manifest"), 0);
    EXPECT_EQ(LinesWith("the signature does not verify").size(), 2u); // the update's error, the start's end
    EXPECT_TRUE(LinesWith("content is not verified").empty());
}

TEST_F(PatchFlowTest, ASecondRunIsReportedAndStartsAgain)
{
    Publish("Common", "5", Published());
    ContentServer server(Published());
    auto start = StartHost(server.Url("main"));
    EXPECT_TRUE(PumpResult(runtime, start, 30));
    // Taken after the first run has ended, so the rise by one below belongs to the second run
    // alone.
    const int begun = Count("开始更新补丁...");

    engine::TaskCompletionSource<bool> again;
    auto second = again.GetTask();
    // The notice that an update is already running is logged even though the first has finished,
    // and it does not stop the call: the new run goes through to the end and completes the source
    // passed in here.
    PatchUpdater::Run(again, *host);
    EXPECT_TRUE(Logged("补丁更新已经正在进行中!"));
    EXPECT_EQ(Count("开始更新补丁..."), begun + 1);
    EXPECT_TRUE(PumpResult(runtime, second, 30));
    EXPECT_EQ(FsmManager::CurrentNodeName(), "FsmPatchDone");
}

TEST_F(PatchFlowTest, AHugeRefusedVersionFileIsQuotedShortlyAndAskedForAgain)
{
    // Within the version file's size limit, far over what a log line quotes.
    WriteText(Published() / "Common" / "Common.version", std::string(4000, '7'));
    ContentServer server(Published());
    auto start = StartHost(server.Url("main"));
    // The third attempt begins only after two have been refused, so at least two refusals are in
    // the log by then.
    PumpUntil(runtime, [&] { return Count("Update static version.") >= 3; });

    EXPECT_FALSE(start.IsCompleted());
    const auto refusals = LinesWith("refused version");
    ASSERT_GE(refusals.size(), 2u);
    // The line gives the full size although it quotes only the beginning, so the reader can tell
    // that the text was cut.
    EXPECT_NE(refusals.front().find("(4000 bytes)"), std::string::npos) << refusals.front();
    // Checked on every line, so the long text cannot slip in through some other message. Twice the
    // quote limit leaves room for the words around the quote; sizes are in bytes.
    for (const auto& line : log)
        EXPECT_LE(line.text.size(), 2 * MaxQuotedBytes) << line.text.substr(0, 100);
}

TEST_F(PatchFlowTest, AnExceptionWithoutAMessageFailsTheStartInsteadOfLeavingItWaiting)
{
    Publish("Common", "7", Published());
    ContentServer server(Published());
    // The bar is shown once there is something to download, so this throws in the middle of the
    // flow, after the manifest has been handled. Nothing is built in, which is what makes the
    // download necessary.
    showLoadingBar = [] { throw std::runtime_error(""); };
    auto start = StartHost(server.Url("main"));
    PumpUntil(runtime, [&] { return start.IsCompleted(); });

    EXPECT_TRUE(start.IsFaulted());
    // The log puts words in place of the missing message, so the line still says why the update
    // ended.
    EXPECT_TRUE(Logged("the patch update cannot go on: an exception without a message"));
}

// One way for a file to fail. The injection is a plain function pointer, so its lambdas cannot
// capture and are handed the server and the file's path. The name becomes part of the test's name,
// which allows letters and digits but no spaces.
struct FileFault {
    const char* name;
    void (*inject)(ContentServer& server, const fs::path& file);
    const char* answer; // the server's answer as the log quotes it (its end) and the tip shows it
};

class DownloadFaults : public PatchFlowTest, public ::testing::WithParamInterface<FileFault> {};

TEST_P(DownloadFaults, AFileThatNeverArrivesIsAskedForLessOftenLoggedOnceAndNamedInTheTip)
{
    Publish("Common", "6", Published());
    ContentServer server(Published());
    const std::string file = "stream.bundle";
    // Done after publishing and before the start: the manifest lists the file as good, and the
    // very first request already fails.
    GetParam().inject(server, Published() / "Common" / file);
    auto start = StartHost(server.Url("main"));
    PumpFor(4);

    EXPECT_FALSE(start.IsCompleted());
    // Downloaders begin at about 0, 1 and 3 s; each asks for the file 1 + 3 times.
    const auto downloads = std::ranges::count(states, EPatchStates::DownloadWebFiles);
    // Three downloaders are expected in four seconds. The range of 2 to 4 allows for a slow
    // machine, and the bound on requests follows from its upper end: 4 downloaders with 4 requests
    // each, 16 in all.
    EXPECT_GE(downloads, 2);
    EXPECT_LE(downloads, 4);
    EXPECT_LE(Requests(server, file), 4 * 4);
    const auto reports = LinesWith(file + " did not download");
    // Several downloaders have failed by now, yet there is one report, because repeats soon after
    // it are held back. It therefore carries attempt 1.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports.front().find("package Common: " + file + " did not download (attempt 1): "), std::string::npos)
        << reports.front();
    EXPECT_NE(reports.front().find(GetParam().answer), std::string::npos) << reports.front();
    ASSERT_FALSE(tips.empty());
    // The tip names both the file and the reason, and it is raised with a time of 0 so that it is
    // not cleared while the retries go on.
    EXPECT_EQ(tips.back(), std::make_pair("资源下载失败，正在重试：" + file + "（" + GetParam().answer + "）", 0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadFaults,
    ::testing::Values(FileFault{"NotFound", [](ContentServer&, const fs::path& file) { fs::remove(file); }, "HTTP 404"},
                      FileFault{"Unavailable",
                                [](ContentServer& server, const fs::path& file) {
                                    server.unavailableOnMain.insert(file.filename().string());
                                },
                                "HTTP 503"},
                      FileFault{"WrongHash",
                                [](ContentServer& server, const fs::path& file) {
                                    // The request itself succeeds here; the failure comes from
                                    // comparing the received bytes with the manifest's hash, and
                                    // it is retried and reported like an HTTP error.
                                    server.corrupt.insert(file.filename().string());
                                },
                                "SHA-256 does not match the manifest"}),
    [](const ::testing::TestParamInfo<FileFault>& fault) { return std::string(fault.param.name); });

TEST_F(PatchFlowTest, AFileThatKeepsFailingIsLoggedAgainAfterTenSecondsWithItsAttemptCount)
{
    Publish("Common", "8", Published());
    ContentServer server(Published());
    server.unavailableOnMain.insert("offset.bundle");
    auto start = StartHost(server.Url("main"));
    // The second report is due after about 15 seconds, so the limit is raised to 25.
    PumpUntil(runtime, [&] { return LinesWith("offset.bundle did not download").size() >= 2; }, 25);

    // Failures at about 0, 1, 3, 7 and 15 s: the first and the first after ten seconds are logged.
    const auto reports = LinesWith("offset.bundle did not download");
    EXPECT_NE(reports[0].find("(attempt 1)"), std::string::npos) << reports[0];
    // The waits double: 1, 2, 4 and 8 seconds. Attempts 2 to 4 fail within ten seconds of the
    // first report and stay silent; attempt 5, at about 15 seconds, is past that.
    EXPECT_NE(reports[1].find("(attempt 5)"), std::string::npos) << reports[1];
    // Every downloader asks once and repeats three times, so five of them make exactly 20
    // requests.
    EXPECT_EQ(Requests(server, "offset.bundle"), 5 * 4);
    EXPECT_FALSE(start.IsCompleted());
}

TEST_F(PatchFlowTest, AFileThatArrivesWithALaterDownloaderEndsTheUpdateAndClearsItsTip)
{
    Publish("Common", "9", Published());
    ContentServer server(Published());
    server.unavailableOnMain.insert("offset.bundle");
    // Runs on every frame while the server is answering, so the server's lists are touched only
    // under its mutex.
    runtime.AddFrameSystem(0, [&] {
        std::lock_guard lock(server.mutex);
        // Four requests are one downloader's full share. Clearing the fault earlier would let its
        // own repeats succeed, and the second DownloadWebFiles state expected below would never
        // come.
        if (std::ranges::count(server.requested, "offset.bundle") >= 4) // the first downloader gave up
            server.unavailableOnMain.clear();
    });
    auto start = StartHost(server.Url("main"));
    EXPECT_TRUE(PumpResult(runtime, start));

    EXPECT_EQ(std::ranges::count(states, EPatchStates::DownloadWebFiles), 2);
    // The failure tip has no time limit, so it would stay on the screen unless the finished
    // download replaced it with an empty one.
    EXPECT_EQ(tips.back(), std::make_pair(std::string(), 0.0f));
    EXPECT_EQ(LinesWith("offset.bundle did not download").size(), 1u);
}

} // namespace
} // namespace qel
