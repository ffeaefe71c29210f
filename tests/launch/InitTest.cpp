/*
 * Runs Init's start-up sequence against package content made for each test and checks how far it
 * gets, in host, offline and editor-simulate mode. A host-mode test publishes the content, starts
 * a ContentServer on it, builds the scene and points HotfixResUrl at the server before the case is
 * run. The outcome is then read from state the fixture shares: the failures shown, the log, the
 * tip, the progress bar and the server's list of requests. Failed update steps are tried again up
 * to a limit, while a release with the wrong signature ends the sequence at once.
 */
#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "assets/ReleaseCheck.h"
#include "content/PackageUpdate.h"
#include "engine/Ed25519.h"
#include "engine/Time.h"
#include "ui/PercentLabel.h"

namespace qel::testing {
namespace {

using InitTest = StartupFixture;

// Keeps the order and any repeats, so comparing with a full list also proves that each package was
// asked for once. Names such as "A.version.sig" do not end in ".version" and are left out.
std::vector<std::string> VersionRequests(const std::vector<std::string>& requested)
{
    std::vector<std::string> versions;
    for (const std::string& name : requested)
        if (name.ends_with(".version"))
            versions.push_back(name);
    return versions;
}

TEST_F(InitTest, HostModeUpdatesTheShaderPackageTheBranchAndItsListedPackagesInOrder)
{
    Publish(Server());
    ContentServer server(Server());
    BuildScene(PlayMode::Host);
    init->HotfixResUrl = server.Url("main");
    bool barShown = false;
    // The bar is hidden again by the end of the run, so whether it was ever shown has to be
    // sampled on every frame.
    runtime.AddFrameSystem(1000, [&] { barShown = barShown || loadingBar->get_activeSelf(); });
    RunCase("Case");

    ASSERT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(VersionRequests(server.requested),
              (std::vector<std::string>{"Common.version", "CommonShader.version", "Case.version", "A.version", "B.version"}));
    // Five packages are updated, but the main package, Common, is not counted here.
    EXPECT_EQ(init->SubPackageNum, 4); // every package had files to download
    EXPECT_EQ(PatchUpdater::UpdatedPackageNum, 4);
    EXPECT_TRUE(ScriptsStarted());
    EXPECT_TRUE(Preloaded());
    EXPECT_TRUE(barShown);
    EXPECT_FALSE(loadingBar->get_activeSelf());
    // The main package fills the first half; the four packages share the rest.
    EXPECT_FLOAT_EQ(init->ProgressBar->targetValue, 1.0f);
    EXPECT_EQ(label->text, "100.0%");
    // This is the base reached after the main package. The other packages move the bar on from it
    // without changing it, which is why it stays at a half while the bar ends at 1.
    EXPECT_FLOAT_EQ(init->CurPercent, 0.5f);
    // Five packages, one warning that none of them is verified.
    EXPECT_EQ(std::ranges::count_if(log, [](const LogLine& line) { return line.text.starts_with("content is not verified"); }), 1);
}

TEST_F(InitTest, NothingToDownloadLeavesTheBarAloneAndStillStartsTheScripts)
{
    Publish(Server());
    Publish(Builtin() / "Packages"); // everything ships with the app
    ContentServer server(Server());
    BuildScene(PlayMode::Host);
    init->HotfixResUrl = server.Url("main");
    // A marker text: any progress report would overwrite it.
    label->text = "untouched";
    RunCase("Case");

    ASSERT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(init->SubPackageNum, 0);
    EXPECT_EQ(label->text, "untouched");
    EXPECT_FLOAT_EQ(init->ProgressBar->targetValue, 0.0f);
    EXPECT_TRUE(ScriptsStarted());
    EXPECT_TRUE(Preloaded());
}

class QuietModes : public StartupFixture, public ::testing::WithParamInterface<PlayMode> {};

// In these modes no package is updated over the network, so neither the update log line nor a
// progress label may appear, yet the scripts start and the preload follows.
TEST_P(QuietModes, RunNoPackageChainAndPauseBeforeThePreload)
{
    // Offline mode takes its packages from the built-in directory, so they must be published
    // there; editor-simulate mode runs without any published package.
    if (GetParam() == PlayMode::Offline)
        Publish(Builtin() / "Packages");
    BuildScene(GetParam());
    label->text = "untouched";
    // A negative time means "not seen yet", so just the first frame on which the preload is done
    // gets recorded.
    double preloadAt = -1;
    runtime.AddFrameSystem(1000, [&] {
        if (preloadAt < 0 && Preloaded())
            preloadAt = engine::Time::get_time();
    });
    RunCase("Case");

    ASSERT_TRUE(failures.empty()) << failures.front();
    EXPECT_FALSE(Logged("Updated package Version : "));
    EXPECT_EQ(label->text, "untouched");
    EXPECT_TRUE(ScriptsStarted());
    const double scriptsAt = LuaLoader::get_LuaEnv()->DoString<double>("return initAt");
    // The small tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(preloadAt - scriptsAt, 0.1 - 1e-6); // the pause lies between the UI and the preload
}

INSTANTIATE_TEST_SUITE_P(Modes, QuietModes, ::testing::Values(PlayMode::Offline, PlayMode::EditorSimulate));

TEST_F(InitTest, ProgressArithmeticAndLabel)
{
    BuildScene(PlayMode::Offline);
    init->CurPercent = 0.5f;
    init->SubPackageNum = 2;
    PatchUpdater::UpdatedPackageNum = 1;
    // The part above CurPercent is split evenly between the packages: (1 - 0.5) / 2 = 0.25 each.
    // One package is finished and the current one is half done, by files (2 of 4) as well as by
    // bytes (100 of 200), so the bar goes to 0.5 + 0.25 * 1.5 = 0.875.
    init->OnDownloadProgressUpdateFunction(4, 2, 200, 100);
    EXPECT_FLOAT_EQ(init->ProgressBar->targetValue, 0.875f);
    EXPECT_EQ(label->text, "87.5%");

    // The flag decides whether the value also becomes the new base. With false the label shows
    // 45.67 rounded to one decimal while CurPercent stays at 0.5; with true CurPercent follows.
    init->ShowProgress(0.4567f, false);
    EXPECT_EQ(label->text, "45.7%");
    EXPECT_FLOAT_EQ(init->CurPercent, 0.5f);
    init->ShowProgress(0.3f, true);
    EXPECT_FLOAT_EQ(init->CurPercent, 0.3f);

    // With no packages to share the rest there is nothing to divide by, so the report must leave
    // the label at the base of 0.3 although three of four files are done.
    init->SubPackageNum = 0;
    init->OnDownloadProgressUpdateFunction(4, 3, 200, 150);
    EXPECT_EQ(label->text, PercentLabel(0.3f));
}

struct FailingStage {
    // Used as the suffix of the test's name, where googletest accepts just letters, digits and
    // underscores.
    const char* name;
    const char* branch;
    // When false, the scene is built without a LayerManager.
    bool withLayers;
    const char* missingOnServer; // a file of package A that neither server has, or none
    const char* missingInSource; // a file left out of the content, or none
    std::string expected;        // a part of the failure shown
};

class FailingStages : public StartupFixture, public ::testing::WithParamInterface<FailingStage> {};

TEST_P(FailingStages, EndTheSequenceWhereTheLearnerSeesIt)
{
    const FailingStage& c = GetParam();
    // Removed before publishing, so the published packages lack the file as well. The server file
    // below is removed after publishing instead, so that it is a package already complete that
    // loses it.
    if (c.missingInSource)
        fs::remove(Source() / c.missingInSource);
    Publish(Server());
    ContentServer server(Server());
    if (c.missingOnServer)
        fs::remove(Server() / "A" / c.missingOnServer);
    BuildScene(PlayMode::Host, c.withLayers);
    init->HotfixResUrl = server.Url("main");
    RunCase(c.branch);

    // Exactly one entry: a failure may not be shown twice, nor be followed by a second one from a
    // later stage.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures.front().find(c.expected), std::string::npos) << failures.front();
    EXPECT_FALSE(ScriptsStarted());
    if (c.missingOnServer) {
        EXPECT_EQ(tips->text, Init::UpdateFailedTip);
        // B comes after A in the update order, so the absence of a request for it shows that the
        // sequence stopped at A.
        EXPECT_EQ(std::ranges::count(server.requested, std::string("B.version")), 0);
    }
    // A branch without a row must be refused before the shader package is set up, so asking for
    // that package throws.
    if (std::string_view(c.branch) == "Nowhere") {
        EXPECT_THROW(AssetProxy::Package("CommonShader"), std::exception);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FailingStages,
    ::testing::Values(FailingStage{"BranchWithoutRow", "Nowhere", true, nullptr, nullptr, "Nowhere"},
                      FailingStage{"NoLayerManager", "Case", false, nullptr, nullptr, "LayerManager"},
                      FailingStage{"ListedPackageWithoutVersion", "Case", true, "A.version", nullptr,
                                   std::string(Init::UpdateFailedTip)},
                      FailingStage{"NoCommonCanvas", "Case", true, nullptr,
                                   "Assets/ART/UI/UIPrefab/CommonPrefab/Canvas.prefab", "common canvas"}),
    [](const ::testing::TestParamInfo<FailingStage>& stage) { return std::string(stage.param.name); });

// Takes the server's lock because the list is shared with the serving side. The frame system in
// the next test counts directly instead, as it already holds this lock.
int Requests(ContentServer& server, const std::string& file)
{
    std::lock_guard lock(server.mutex);
    return static_cast<int>(std::ranges::count(server.requested, file));
}

TEST_F(InitTest, APassingFaultOnASubPackageIsTriedAgainAfterItsTip)
{
    Publish(Server());
    ContentServer server(Server());
    server.unavailableOnMain.insert("CommonShader.version");
    std::vector<std::string> tipsSeen;
    runtime.AddFrameSystem(1000, [&] {
        // Records changes of the tip, not every frame, so a tip that is replaced once the retry
        // succeeds can still be found afterwards.
        if (tipsSeen.empty() || tipsSeen.back() != tips->text)
            tipsSeen.push_back(tips->text);
        std::lock_guard lock(server.mutex);
        if (std::ranges::count(server.requested, "CommonShader.version") > 0)
            server.unavailableOnMain.clear(); // one 503, then the server is back
    });
    BuildScene(PlayMode::Host);
    init->HotfixResUrl = server.Url("main");
    RunCase("Case");

    ASSERT_TRUE(failures.empty()) << failures.front();
    // One refused request and one successful retry.
    EXPECT_EQ(Requests(server, "CommonShader.version"), 2);
    EXPECT_TRUE(Logged("package CommonShader: the version step failed (attempt 1 of 4); trying again in 1 s"));
    EXPECT_NE(std::ranges::find(tipsSeen, std::string(Init::UpdateFailedTip)), tipsSeen.end());
    EXPECT_TRUE(ScriptsStarted());
    EXPECT_TRUE(Preloaded());
}

TEST_F(InitTest, WithAPublisherKeyASubPackageSignedByAnotherEndsTheStartAtOnceOnTheWarningCanvas)
{
    const std::string publisher = engine::Ed25519::GeneratePrivateKeyPem();
    const std::string stranger = engine::Ed25519::GeneratePrivateKeyPem();
    // Package A alone is signed with the other key; the packages before it in the update order
    // pass, so the refusal is met in the middle of the sequence.
    Publish(Server(), [&](std::string_view package) { return package == "A" ? stranger : publisher; });
    fs::create_directories(temp.path / "data");
    // The publisher's public key in the settings is what the signatures are checked against, so it
    // has to be written before the sequence runs.
    WriteText(temp.path / "data" / "settings.json",
              nlohmann::json{{assets::ReleaseCheck::PublicKeySetting,
                              engine::Ed25519::PublicKeyHex(engine::Ed25519::PublicKeyOf(publisher))}}.dump());
    ContentServer server(Server());
    BuildScene(PlayMode::Host);
    init->HotfixResUrl = server.Url("main");
    RunCase("Case");

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures.front().starts_with(Init::ReleaseRefusedTip)) << failures.front();
    EXPECT_NE(failures.front().find("A.version.sig: the signature does not verify"), std::string::npos) << failures.front();
    // A version file that cannot be fetched is tried four times, but a bad signature would be just
    // as bad on the next try.
    EXPECT_EQ(Requests(server, "A.version"), 1) << "a refused release was asked for again";
    // The signature is checked before the manifest is requested, so nothing else of the refused
    // release is downloaded.
    EXPECT_EQ(Requests(server, "A_1.manifest"), 0);
    EXPECT_EQ(Requests(server, "B.version"), 0);
    EXPECT_FALSE(ScriptsStarted());
    EXPECT_TRUE(Logged("package Case: release 1 (version 1) is signed by the configured publisher"));
    EXPECT_FALSE(Logged("content is not verified"));
}

struct FailingStep {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // It is called after publishing and before the run.
    void (*inject)(ContentServer& server, const fs::path& packageA);
    const char* file;     // the file of package A that is asked for on every try
    int requestsPerTry;   // one, or the downloader's 1 + 3 per file
};

class FailingSteps : public StartupFixture, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailingSteps, AreTriedFourTimesWithTheTipThenEndOnTheWarningCanvas)
{
    const FailingStep& c = GetParam();
    Publish(Server());
    ContentServer server(Server());
    c.inject(server, Server() / "A");
    BuildScene(PlayMode::Host);
    init->HotfixResUrl = server.Url("main");
    RunCase("Case", 30);

    ASSERT_EQ(failures, std::vector<std::string>{std::string(Init::UpdateFailedTip)});
    // The step is tried four times. For the version and manifest that means 4 requests; for the
    // download each try asks 4 times for the file, which makes 16.
    EXPECT_EQ(Requests(server, c.file), 4 * c.requestsPerTry);
    // Three failures announce another try, after waits that double: 1, 2 and 4 s, so 7 s in all.
    // The fourth failure announces none and ends the start instead.
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_TRUE(Logged("package A: the " + std::string(c.name) + " step failed (attempt " + std::to_string(attempt) +
                           " of 4); trying again in " + std::to_string(1 << (attempt - 1)) + " s"));
    EXPECT_TRUE(Logged("start-up failed: package A: the " + std::string(c.name) + " step failed 4 time(s)"));
    EXPECT_EQ(tips->text, Init::UpdateFailedTip);
    EXPECT_EQ(Requests(server, "B.version"), 0);
    EXPECT_FALSE(ScriptsStarted());
}

// Each case breaks a different step of package A: the version file is unavailable, the manifest is
// deleted, or the bundle arrives corrupt.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailingSteps,
    ::testing::Values(
        FailingStep{"version", [](ContentServer& server, const fs::path&) { server.unavailableOnMain.insert("A.version"); },
                    "A.version", 1},
        FailingStep{"manifest", [](ContentServer&, const fs::path& a) { fs::remove(a / "A_1.manifest"); }, "A_1.manifest", 1},
        FailingStep{"download", [](ContentServer& server, const fs::path&) { server.corrupt.insert("a.bundle"); }, "a.bundle", 4}),
    [](const ::testing::TestParamInfo<FailingStep>& step) { return std::string(step.param.name); });

// A component that content can name: the template loads, but making a copy of it fails with an
// exception that has no message.
class FailsWhenCopied final : public engine::Component {
    QEL_CLASS(FailsWhenCopied, (engine::Component), (), (), ())

    FailsWhenCopied()
    {
        // The first object, made when the template loads, is allowed; the second, made when the
        // template is copied, throws. The empty text is the point, since it leaves the failure
        // without a message to show.
        if (made++ > 0)
            throw std::runtime_error("");
    }
    // Shared by all instances, so a test must set it back to 0 before it loads the template.
    static inline int made = 0;
};

TEST_F(InitTest, AStageFailingWithoutAMessageStillEndsTheSequenceVisibly)
{
    engine::TypeRegistry::Default().Register<FailsWhenCopied>();
    // Set after the registration, so that counting starts with the loading of the template.
    FailsWhenCopied::made = 0;
    // Replaces the common canvas with one that holds the failing component. It keeps the four
    // layers, so the copy fails for no other reason.
    WriteText(Source() / "Assets/ART/UI/UIPrefab/CommonPrefab/Canvas.prefab", R"({"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "FailsWhenCopied"}],
        "children": [{"name": "FixedLayer"}, {"name": "MostLayer"}, {"name": "TipsLayer"}, {"name": "FloatLayer"}]})");
    BuildScene(PlayMode::EditorSimulate);
    init->LoadCase("Case").Detach();
    engine::testing::PumpUntil(runtime, [&] { return !failures.empty(); }, 5);

    // With an empty message from the exception, a fixed text takes its place, so the canvas does
    // not show a blank failure.
    EXPECT_EQ(failures, std::vector<std::string>{"start-up failed: an exception without a message"});
}

TEST_F(InitTest, AFailureBeforeTheFirstStageIsShownToo)
{
    BuildScene(PlayMode::EditorSimulate);
    // Destroyed before LoadCase, so the sequence fails on its first checks, before a stage has
    // begun; that failure must reach the learner like any other.
    engine::Object::DestroyImmediate(ResourcesManager::Ins.Get());
    init->LoadCase("Case").Detach();
    engine::testing::PumpUntil(runtime, [&] { return !failures.empty(); }, 5);

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures.front().find("the main scene has no ResourcesManager"), std::string::npos) << failures.front();
}

TEST_F(InitTest, TheSequenceStopsQuietlyWhenTheRunEndsWhileItLoads)
{
    BuildScene(PlayMode::EditorSimulate);
    init->LoadCase("Case").Detach();
    // Stops in the gap between the start of the scripts and the preload, where the sequence is
    // still waiting and has work left to do.
    engine::testing::PumpUntil(runtime, [&] { return ScriptsStarted(); });
    engine::Object::DestroyImmediate(&init->get_gameObject());
    // Gives a sequence that wrongly went on the frames it would need to preload or to fail.
    for (int i = 0; i < 30; ++i)
        runtime.Frame();
    // The end of the run is not an error: it leaves a log line, but no failure is shown and the
    // preload does not happen.
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(Preloaded());
    EXPECT_TRUE(Logged("the start-up sequence stops"));
}

} // namespace
} // namespace qel::testing
