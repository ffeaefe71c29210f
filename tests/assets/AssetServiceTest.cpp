/*
 * Exercises the asset service end to end in its editor, offline and host modes, then the bundle,
 * manifest and version file formats on their own. The fixture writes a small content source,
 * Publish turns it into a package on disk, and a ContentServer serves that folder with whatever
 * faults a test switches on. OpenHost and Download drive the usual path of initialise, version,
 * manifest and bundles. Asynchronous work is completed by pumping the fixture's runtime, and
 * results are checked against files in the cache folder.
 */
#include "assets/AssetService.h"

#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/AssetError.h"
#include "assets/BundleReader.h"
#include "assets/FileWorkPool.h"
#include "assets/PackageWriter.h"
#include "assets/Sha256.h"
#include "assets/VersionFile.h"
#include "engine/Runtime.h"

namespace qel::assets {
namespace {

using namespace testing;
using engine::testing::PumpResult;
using engine::testing::PumpUntil;

// Builds repeatable bytes: with seed 'a', index 0 gives 'a' and index 5 gives 65 % 61 = 4, so 'e'.
// The i / 97 term breaks what would be a plain 61-byte cycle, which makes pieces joined at the
// wrong offset easier to notice.
std::string Pattern(std::size_t size, char seed)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(seed + (i * 13 + i / 97) % 61);
    return text;
}

// Each test gets its own fixture object, and with it a runtime and a folder tree: source holds the
// content, server the published packages, cache what was downloaded and shipped what came with the
// player.
class AssetServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto source = temp.path / "source";
        // Two bundles split the content by folder. The tags cut across that: "UI" names a folder,
        // while "Config" names a single file.
        WriteText(source / "packages.json", R"({"packages": [{"name": "Common",
            "bundles": [{"name": "ui.bundle", "paths": ["Assets/ResN/UI"]},
                        {"name": "data.bundle", "paths": ["Assets/ResN/Data"]}],
            "tags": {"UI": ["Assets/ResN/UI"], "Config": ["Assets/ResN/Data/preloadlisttable"]}}]})");
        WriteText(source / "Assets/ResN/UI/Title.txt", "title text");
        WriteText(source / "Assets/ResN/UI/Atlas.txt", "atlas");
        // The part after '#' makes this a sub-asset of Atlas.txt, which is loaded by the name
        // "icon".
        WriteText(source / "Assets/ResN/UI/Atlas.txt#icon", "icon bytes");
        WriteText(source / "Assets/ResN/UI/Main.scene", R"({"objects": []})");
        // The two data files make data.bundle by far the larger bundle, so a transfer of it can be
        // cut in the middle.
        WriteText(source / "Assets/ResN/Data/preloadlisttable", Pattern(200'000, 'A'));
        WriteText(source / "Assets/ResN/Data/big.bin", Pattern(400'000, 'a'));
    }

    fs::path Source() const { return temp.path / "source"; }
    fs::path Published() const { return temp.path / "server"; }
    fs::path Cache() const { return temp.path / "cache"; }
    fs::path Shipped() const { return temp.path / "shipped"; }

    // Packs the source folder as it stands at the call, so a test that needs other content must
    // write it first. The returned manifest is the expected side of later comparisons.
    Manifest Publish(const std::string& version)
    {
        return WritePackage(ReadPackagePlan(Source(), "Common"), version, Published());
    }

    // Takes a new package to the point where its bundles can be downloaded. The steps depend on
    // each other: the version string the server gives is what selects the manifest to update to.
    // Faults that should affect the version or the manifest have to be set on the server before
    // this call.
    ResourcePackage& OpenHost(AssetService& service, ContentServer& server)
    {
        auto& package = service.CreatePackage("Common");
        auto init = package.InitializeAsync(HostParameters{server.Url("main") + "/Common", server.Url("backup") + "/Common", {}, {}});
        PumpResult(runtime, init);
        auto version = package.RequestPackageVersionAsync(10);
        auto manifest = package.UpdatePackageManifestAsync(PumpResult(runtime, version), 10);
        PumpResult(runtime, manifest);
        return package;
    }

    // What one download run reported. Each progress row holds the callback's numbers in their
    // order: total files, files done, total bytes, bytes done.
    struct Outcome {
        bool succeeded = false;
        std::vector<std::string> failedFiles;
        std::vector<std::array<std::int64_t, 4>> progress;
    };
    Outcome Download(ResourcePackage& package, int retries = 2)
    {
        auto downloader = package.CreateDownloader(2, retries, 5);
        Outcome outcome;
        // The callbacks are set before the download begins, so no report is missed. They refer to
        // the local outcome, which stays alive because this function waits for the end.
        downloader->SetErrorCallback([&](const std::string& file, const std::string&) { outcome.failedFiles.push_back(file); });
        downloader->SetProgressCallback([&](int tc, int cc, std::int64_t tb, std::int64_t cb) { outcome.progress.push_back({tc, cc, tb, cb}); });
        downloader->BeginDownload();
        auto done = downloader->WaitAsync();
        outcome.succeeded = PumpResult(runtime, done, 30);
        return outcome;
    }

    TempFolder temp;
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
};

// Pumps until the load is complete and returns what the handle holds, or null when the asset does
// not exist. The pointer comes from the handle, which is why tests keep every handle in a named
// variable while they use the result.
template <class Result>
const Result* Loaded(engine::Runtime& runtime, LoadHandle<Result>& handle)
{
    auto wait = handle.WaitAsync();
    PumpResult(runtime, wait);
    return handle.Get();
}

TEST_F(AssetServiceTest, EditorSimulationLoadsStraightFromTheContentSource)
{
    AssetService service({Cache(), Shipped()});
    auto& package = service.CreatePackage("Common");
    service.SetDefaultPackage("Common");
    auto init = package.InitializeAsync(EditorSimulateParameters{Source()});
    PumpResult(runtime, init);

    auto exact = package.LoadAssetAsync("Assets/ResN/UI/Title.txt");
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(*Loaded(runtime, exact));
    EXPECT_EQ(text->get_text(), "title text");
    // The path has no extension here and is asked of the default package, so this covers both the
    // short form and SetDefaultPackage.
    auto shortForm = service.DefaultPackage().LoadRawFileAsync("Assets/ResN/UI/Title");
    EXPECT_EQ(*Loaded(runtime, shortForm), "title text");
    auto missing = package.LoadAssetAsync("Assets/ResN/UI/Nothing");
    EXPECT_EQ(Loaded(runtime, missing), nullptr);
    // An unknown path is an empty result, not a failed load; callers have to test for null.
    EXPECT_FALSE(missing.Failed());
    auto subs = package.LoadSubAssetsAsync("Assets/ResN/UI/Atlas.txt");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(Loaded(runtime, subs)->at("icon"))->get_text(), "icon bytes");
    auto scene = package.LoadSceneAsync("Assets/ResN/UI/Main.scene");
    EXPECT_EQ(Loaded(runtime, scene)->text, R"({"objects": []})");
    // The list is in sorted order and leaves out the '#icon' file, which belongs to its parent
    // asset.
    EXPECT_EQ(package.GetAssetPathsByTag("UI"),
              (std::vector<std::string>{"Assets/ResN/UI/Atlas.txt", "Assets/ResN/UI/Main.scene", "Assets/ResN/UI/Title.txt"}));
    EXPECT_EQ(package.GetAssetPathsByTag("Config"), (std::vector<std::string>{"Assets/ResN/Data/preloadlisttable"}));
}

TEST_F(AssetServiceTest, OfflineReadsBundlesFromTheShippedFolderAndUnloadsUnusedAssets)
{
    // Written straight to the shipped folder: offline mode has no server to ask.
    WritePackage(ReadPackagePlan(Source(), "Common"), "1.0", Shipped());
    AssetService service({Cache(), Shipped()});
    auto& package = service.CreatePackage("Common");
    auto init = package.InitializeAsync(OfflineParameters{});
    PumpResult(runtime, init);
    EXPECT_EQ(package.ReadRawFile("Assets/ResN/Data/preloadlisttable"), Pattern(200'000, 'A'));
    EXPECT_EQ(package.ReadRawFile("Assets/ResN/Data/none"), std::nullopt);

    auto handle = package.LoadAssetAsync("Assets/ResN/UI/Title.txt");
    // A weak pointer watches the asset without keeping it alive, so the two unloads show whether
    // the handle alone decides.
    std::weak_ptr<engine::Asset> asset = *Loaded(runtime, handle);
    package.UnloadUnusedAssets();
    EXPECT_FALSE(asset.expired()); // the handle still holds it
    handle.Release();
    package.UnloadUnusedAssets();
    EXPECT_TRUE(asset.expired());
    // Reading from the shipped folder must not leave copies in the cache.
    EXPECT_FALSE(fs::exists(Cache() / "Common"));
}

TEST_F(AssetServiceTest, HostModeDownloadsVerifiesAndServesFromTheCache)
{
    const Manifest manifest = Publish("2");
    ContentServer server(Published());
    AssetService service({Cache(), Shipped()});
    auto& package = OpenHost(service, server);
    EXPECT_EQ(package.ActiveManifest()->Version(), "2");
    const Outcome outcome = Download(package);
    ASSERT_TRUE(outcome.succeeded);
    EXPECT_TRUE(outcome.failedFiles.empty());
    // Neither the count of files nor the count of bytes may go back from one report to the next,
    // though two transfers run side by side.
    for (std::size_t i = 1; i < outcome.progress.size(); ++i) {
        EXPECT_GE(outcome.progress[i][1], outcome.progress[i - 1][1]);
        EXPECT_GE(outcome.progress[i][3], outcome.progress[i - 1][3]);
    }
    const auto& last = outcome.progress.back();
    EXPECT_EQ(last[1], last[0]);
    EXPECT_EQ(last[3], last[2]);
    // Compares the files on disk with the manifest's digests, independently of what the downloader
    // reported.
    for (const auto& bundle : manifest.Bundles())
        EXPECT_EQ(Sha256::OfFile(Cache() / "Common" / bundle.name), bundle.sha256);
    EXPECT_EQ(package.ReadRawFile("Assets/ResN/Data/big.bin"), Pattern(400'000, 'a'));
    // With each bundle already in the cache, a new downloader has nothing to fetch.
    EXPECT_EQ(package.CreateDownloader(2, 0)->TotalDownloadCount(), 0);
}

TEST_F(AssetServiceTest, TransferFaultsAreRecoveredOrReportedNeverCached)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*fault)(ContentServer&);
        bool succeeds;
    };
    // The first two faults leave a way to the right bytes, by resuming or through the other
    // server. Wrong bytes cannot be repaired by asking again, so that case must fail.
    const Case cases[] = {
        {"drop mid-file resumes", [](ContentServer& s) { s.dropOnce = {"data.bundle"}; }, true},
        {"main 404 falls back", [](ContentServer& s) { s.missingOnMain = {"data.bundle", "ui.bundle"}; }, true},
        {"wrong bytes fail", [](ContentServer& s) { s.corrupt = {"data.bundle"}; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the files of the case before would satisfy the next one and its fault
        // would never be met.
        fs::remove_all(Cache());
        Publish("3");
        ContentServer server(Published());
        c.fault(server);
        AssetService service({Cache(), Shipped()});
        auto& package = OpenHost(service, server);
        const Outcome outcome = Download(package, 1);
        EXPECT_EQ(outcome.succeeded, c.succeeds);
        // The final name may exist only after a verified download, so its presence has to match
        // success exactly. The partial file must be gone in either case.
        EXPECT_EQ(fs::exists(Cache() / "Common" / "data.bundle"), c.succeeds);
        EXPECT_FALSE(fs::exists(Cache() / "Common" / "data.bundle.part"));
        if (!c.succeeds) {
            // The file is reported once although it is tried more than once, and the undamaged
            // ui.bundle is not reported at all.
            EXPECT_EQ(outcome.failedFiles, std::vector<std::string>{"data.bundle"});
        }
    }
}

TEST_F(AssetServiceTest, APartialFileResumesWithRangeAndAWholeAnswerRestartsIt)
{
    const Manifest manifest = Publish("4");
    const std::string bundle = ReadText(Published() / "Common" / "data.bundle");
    for (bool ignoreRange : {false, true}) {
        SCOPED_TRACE(ignoreRange ? "200 to Range" : "206");
        fs::remove_all(Cache());
        // Plants the first 1000 bytes, offsets 0 to 999, as if an earlier run had been
        // interrupted.
        WriteText(Cache() / "Common" / "data.bundle.part", bundle.substr(0, 1000));
        ContentServer server(Published());
        if (ignoreRange)
            server.ignoreRange = {"data.bundle"};
        AssetService service({Cache(), Shipped()});
        auto& package = OpenHost(service, server);
        ASSERT_TRUE(Download(package).succeeded);
        // Both passes ask for the rest from offset 1000; they differ only in how the server
        // answers.
        EXPECT_EQ(server.ranges, std::vector<std::string>{"bytes=1000-"});
        // If a whole answer were appended to the partial file, the result would carry 1000 extra
        // bytes at its front.
        EXPECT_EQ(ReadText(Cache() / "Common" / "data.bundle"), bundle);
    }
}

TEST_F(AssetServiceTest, UnusedCacheFilesAreDeletedAndListedOnesKept)
{
    Publish("5");
    ContentServer server(Published());
    AssetService service({Cache(), Shipped()});
    auto& package = OpenHost(service, server);
    ASSERT_TRUE(Download(package).succeeded);
    // A file that the active manifest does not list.
    WriteText(Cache() / "Common" / "old.bundle", "stale");
    auto clear = package.ClearUnusedCacheFilesAsync();
    PumpResult(runtime, clear);
    EXPECT_FALSE(fs::exists(Cache() / "Common" / "old.bundle"));
    EXPECT_TRUE(fs::exists(Cache() / "Common" / "ui.bundle"));
    // The manifest in use is not a bundle, but it must survive the clean-up as well.
    EXPECT_TRUE(fs::exists(Cache() / "Common" / "Common_5.manifest"));
}

TEST_F(AssetServiceTest, AServedManifestNamingAPathIsRefused)
{
    const Manifest good = Publish("6");
    std::string text = good.ToText();
    // The name with its quotes is 11 characters long, which is the length being replaced.
    text.replace(text.find("\"ui.bundle\""), 11, "\"../evil\"");
    WriteText(Published() / "Common" / "Common_6.manifest", text);
    ContentServer server(Published());
    AssetService service({Cache(), Shipped()});
    auto& package = service.CreatePackage("Common");
    auto init = package.InitializeAsync(HostParameters{server.Url("main") + "/Common", "", {}, {}});
    PumpResult(runtime, init);
    auto update = package.UpdatePackageManifestAsync("6", 10);
    // The update is expected to fail, so the test waits for completion only and lets Result throw
    // inside the expectation below.
    PumpUntil(runtime, [&] { return update.IsCompleted(); });
    EXPECT_THROW(update.Result(), AssetError);
    // Refusal has to come before anything is stored. From the cache's Common folder, "../evil"
    // would land beside it, which is the place the next check looks at.
    EXPECT_FALSE(fs::exists(Cache() / "Common" / "Common_6.manifest"));
    EXPECT_FALSE(fs::exists(Cache() / "evil"));
}

TEST_F(AssetServiceTest, VersionRequestFailsWhenBothServersFail)
{
    ContentServer server(Published()); // serves nothing
    AssetService service({Cache(), Shipped()});
    auto& package = service.CreatePackage("Common");
    auto init = package.InitializeAsync(HostParameters{server.Url("main") + "/Common", server.Url("backup") + "/Common", {}, {}});
    PumpResult(runtime, init);
    auto version = package.RequestPackageVersionAsync(5);
    // Completion is all that is awaited: the error should surface from Result and not from the
    // pumping.
    PumpUntil(runtime, [&] { return version.IsCompleted(); });
    EXPECT_THROW(version.Result(), AssetError);
}

TEST_F(AssetServiceTest, ADropAtHalfOfABigFileResumesWhenTheServerAnswersAgain)
{
    // Replaces the fixture's 400,000 bytes before publishing, so that restarting from zero would
    // cost clearly more than the tolerance below.
    WriteText(Source() / "Assets/ResN/Data/big.bin", Pattern(4'000'000, 'a'));
    const Manifest manifest = Publish("8");
    const std::uint64_t size = manifest.FindBundle("data.bundle")->size;
    ContentServer server(Published());
    server.dropOnce = {"data.bundle"};
    server.outageAfterDrop = 3; // then unreachable for a while: main and fallback, then main again
    AssetService service({Cache(), Shipped()});
    auto& package = OpenHost(service, server);
    ASSERT_TRUE(Download(package, 3).succeeded);
    // The server updates its counters while it serves, so they are read under its mutex.
    std::lock_guard lock(server.mutex);
    // Starting over after a drop at half would serve about 1.5 times the size, well above the 1.1
    // allowed here.
    EXPECT_LT(server.bytesServed["data.bundle"], size + size / 10); // less than 10% fetched again
    // The lower bound shows that the whole bundle really came from this server.
    EXPECT_GE(server.bytesServed["data.bundle"], size);
    for (const auto& bundle : manifest.Bundles())
        EXPECT_EQ(Sha256::OfFile(Cache() / "Common" / bundle.name), bundle.sha256);
}

TEST_F(AssetServiceTest, AnUnavailableMainServerLeavesTheUpdateToTheFallback)
{
    const Manifest manifest = Publish("9");
    ContentServer server(Published());
    // The version, the manifest and both bundles are unavailable on the main server, so each stage
    // of the update has to fall back.
    server.unavailableOnMain = {"Common.version", "Common_9.manifest", "ui.bundle", "data.bundle"};
    AssetService service({Cache(), Shipped()});
    auto& package = OpenHost(service, server);
    EXPECT_EQ(package.ActiveManifest()->Version(), "9");
    // No retries are allowed, so this passes only if going to the other server does not count as
    // one.
    ASSERT_TRUE(Download(package, 0).succeeded);
    for (const auto& bundle : manifest.Bundles())
        EXPECT_EQ(Sha256::OfFile(Cache() / "Common" / bundle.name), bundle.sha256);
}

TEST_F(AssetServiceTest, ADownloaderNeverHasMoreThanTenTransfersAtOnce)
{
    std::string paths;
    for (int i = 0; i < 30; ++i) {
        WriteText(Source() / ("Assets/Many/f" + std::to_string(i) + ".txt"), Pattern(1000, static_cast<char>('a' + i % 20)));
        // Adds one bundle per file, with a comma before each but the first; for i = 1 the piece is
        // ,{"name": "f1.bundle", "paths": ["Assets/Many/f1.txt"]}.
        paths += std::string(i ? "," : "") + R"({"name": "f)" + std::to_string(i) + R"(.bundle", "paths": ["Assets/Many/f)" +
                 std::to_string(i) + R"(.txt"]})";
    }
    WriteText(Source() / "packages.json", R"({"packages": [{"name": "Common", "bundles": [)" + paths + "]}]}");
    Publish("10");
    ContentServer server(Published());
    // The delay keeps each transfer open long enough for others to start, without which the
    // overlap check could fail on a fast machine.
    server.delayMs = 100;
    AssetService service({Cache(), Shipped()});
    auto& package = OpenHost(service, server);
    auto downloader = package.CreateDownloader(10, 3, 30);
    downloader->BeginDownload();
    auto done = downloader->WaitAsync();
    ASSERT_TRUE(PumpResult(runtime, done, 60));
    std::lock_guard lock(server.mutex);
    EXPECT_LE(server.maxInFlight, 10);
    // The upper limit alone would also hold for transfers made one after another.
    EXPECT_GE(server.maxInFlight, 5); // the transfers did overlap
}

// Two builds of the same version string: a stored one stands in only when its SHA-256 is the one
// the server's version file states; without a stated digest the stored one is used, as before.
TEST_F(AssetServiceTest, AStoredManifestOfTheServersVersionStandsInOnlyWhenItsHashMatches)
{
    struct Case {
        const char* name;
        bool storedIsServers; // the stored build is the server's own
        bool statesHash;      // the server's version file has the digest line
        const char* where;    // "shipped" or "cache"
        bool fetched;         // the manifest is asked of the server
    };
    const Case cases[] = {
        {"other build shipped", false, true, "shipped", true},
        {"other build cached", false, true, "cache", true},
        {"same build shipped", true, true, "shipped", false},
        {"same build cached", true, true, "cache", false},
        {"no digest stated: stored one used", false, false, "shipped", false},
    };
    const Manifest servers = Publish("1");
    // Kept because the cases overwrite the published version file, and later ones need the digest
    // line back.
    const std::string serverVersionFile = ReadText(Published() / "Common" / "Common.version");
    WriteText(Source() / "Assets/ResN/UI/Title.txt", "another build's title");
    const fs::path other = temp.path / "other";
    // Same version string but a changed title, so only the content, and with it the digest, tells
    // the two builds apart.
    const Manifest otherBuild = WritePackage(ReadPackagePlan(Source(), "Common"), "1", other);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Cache());
        // Both places are emptied, so that just the stored copy this case sets up can stand in.
        fs::remove_all(Shipped());
        const fs::path storedFrom = c.storedIsServers ? Published() : other;
        // Converted to a string because comparing two C strings with == would compare their
        // addresses.
        const fs::path storedTo = std::string(c.where) == "cache" ? Cache() : Shipped();
        fs::create_directories(storedTo / "Common");
        fs::copy(storedFrom / "Common", storedTo / "Common", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The bare "1" leaves out the digest line, so the client has nothing to compare a stored
        // manifest with.
        WriteText(Published() / "Common" / "Common.version", c.statesHash ? serverVersionFile : "1\n");
        ContentServer server(Published());
        AssetService service({Cache(), Shipped()});
        auto& package = OpenHost(service, server);
        const bool asked = std::ranges::count(server.requested, std::string("Common_1.manifest")) > 0;
        EXPECT_EQ(asked, c.fetched);
        // The other build is expected only when it is stored and not replaced by a fetch, which
        // here is the last case.
        const Manifest& expected = c.fetched || c.storedIsServers ? servers : otherBuild;
        EXPECT_EQ(package.ActiveManifest()->ToText(), expected.ToText());
    }
}

TEST_F(AssetServiceTest, AServedManifestThatIsNotTheStatedBuildIsRefused)
{
    Publish("2");
    // The digest has the right form, 64 hex digits, but is not the manifest's, so it is the
    // comparison that must refuse it and not the parsing.
    WriteText(Published() / "Common" / "Common.version", "2\n" + std::string(64, 'c') + "\n");
    ContentServer server(Published());
    AssetService service({Cache(), Shipped()});
    auto& package = service.CreatePackage("Common");
    auto init = package.InitializeAsync(HostParameters{server.Url("main") + "/Common", "", {}, {}});
    PumpResult(runtime, init);
    auto version = package.RequestPackageVersionAsync(10);
    auto update = package.UpdatePackageManifestAsync(PumpResult(runtime, version), 10);
    PumpUntil(runtime, [&] { return update.IsCompleted(); });
    EXPECT_THROW(update.Result(), AssetError);
    // A manifest that was refused must not stay in the cache, where a later start could pick it
    // up.
    EXPECT_FALSE(fs::exists(Cache() / "Common" / "Common_2.manifest"));
}

// A cached manifest that does not read (cut short, or not for its version) is deleted and
// fetched again, at start and at the update.
TEST_F(AssetServiceTest, ADamagedCachedManifestIsDeletedAndFetchedAgain)
{
    const Manifest manifest = Publish("3");
    const std::string text = ReadText(Published() / "Common" / "Common_3.manifest");
    // Three kinds of damage: text cut in half, valid JSON without the required fields, and nesting
    // deep enough to exhaust the stack of a parser that recurses without a limit.
    for (const std::string& damaged : {text.substr(0, text.size() / 2), std::string("{}"), std::string(100'000, '[')}) {
        fs::remove_all(Cache());
        // The cached version file names version 3, so the start has a reason to open the damaged
        // manifest.
        WriteText(Cache() / "Common" / "Common.version", "3\n");
        WriteText(Cache() / "Common" / "Common_3.manifest", damaged);
        ContentServer server(Published());
        AssetService service({Cache(), Shipped()});
        auto& package = OpenHost(service, server);
        EXPECT_EQ(package.ActiveManifest()->ToText(), manifest.ToText());
        EXPECT_EQ(ReadText(Cache() / "Common" / "Common_3.manifest"), text);
        // Exactly one request: none would mean the damaged file was accepted, and more would mean
        // the good copy was not kept after the first fetch.
        EXPECT_EQ(std::ranges::count(server.requested, std::string("Common_3.manifest")), 1);
    }
}

TEST_F(AssetServiceTest, AnOversizedVersionFileIsRefusedUnread)
{
    Publish("4");
    // Surrounding blanks are trimmed from a version line, so apart from its size this file would
    // read as version "4".
    WriteText(Published() / "Common" / "Common.version", "4" + std::string(1'000'000, ' ') + "\n");
    ContentServer server(Published());
    AssetService service({Cache(), Shipped()});
    auto& package = service.CreatePackage("Common");
    auto init = package.InitializeAsync(HostParameters{server.Url("main") + "/Common", "", {}, {}});
    PumpResult(runtime, init);
    auto version = package.RequestPackageVersionAsync(10);
    PumpUntil(runtime, [&] { return version.IsCompleted(); });
    try {
        (void)std::move(version).Result();
        ADD_FAILURE() << "a 1 MB version file was accepted";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than 4096 bytes"), std::string::npos) << e.what();
        // The short message shows that the refused content is not quoted in it.
        EXPECT_LT(std::string(e.what()).size(), 500u);
    }
}

// Files go from request to verified rename while no frame runs; the next frame hears of all of them.
TEST_F(AssetServiceTest, FilesArriveWithoutWaitingForFramesAndOneFrameReportsThemAll)
{
    std::string paths;
    for (int i = 0; i < 30; ++i) {
        WriteText(Source() / ("Assets/Many/f" + std::to_string(i) + ".txt"), Pattern(1000, static_cast<char>('a' + i % 20)));
        paths += std::string(i ? "," : "") + R"({"name": "f)" + std::to_string(i) + R"(.bundle", "paths": ["Assets/Many/f)" +
                 std::to_string(i) + R"(.txt"]})";
    }
    WriteText(Source() / "packages.json", R"({"packages": [{"name": "Common", "bundles": [)" + paths + "]}]}");
    const Manifest manifest = Publish("11");
    ContentServer server(Published());
    AssetService service({Cache(), Shipped()});
    auto& package = OpenHost(service, server);
    // With three transfers at a time for thirty files, new transfers have to start as old ones
    // end, still without a frame.
    auto downloader = package.CreateDownloader(3, 0, 30);
    std::vector<std::array<std::int64_t, 4>> progress;
    downloader->SetProgressCallback([&](int tc, int cc, std::int64_t tb, std::int64_t cb) { progress.push_back({tc, cc, tb, cb}); });
    downloader->BeginDownload();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto allThere = [&] {
        // A file under its final name counts as arrived, since that name appears only with the
        // rename.
        return std::ranges::all_of(manifest.Bundles(), [&](const BundleInfo& b) { return fs::exists(Cache() / "Common" / b.name); });
    };
    // This loop only sleeps and never runs a frame, so the files can get there only through work
    // done off the main thread. The deadline keeps a failure from hanging the test.
    while (!allThere() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(allThere());
    // No callback may run outside a frame, and the downloader does not count as done until a frame
    // has seen the end.
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(downloader->IsDone());
    FileWorkPool::Barrier(); // the job that renamed the last file has also ended its slot
    runtime.Frame();
    EXPECT_TRUE(downloader->Succeeded());
    // One report covers all thirty files, rather than one report for each.
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0][1], 30);
    EXPECT_EQ(progress[0][3], progress[0][2]);
    for (const auto& bundle : manifest.Bundles())
        EXPECT_EQ(Sha256::OfFile(Cache() / "Common" / bundle.name), bundle.sha256);
}

TEST(BundleFormatTest, EntriesReadBackBySeekAndDamageIsRefused)
{
    const std::string container = BuildBundle({{"a", "first"}, {"b/c", std::string(5000, 'z')}});
    // The container starts 6 bytes into the stream, the length of "PREFIX", so offsets must be
    // taken from the container's start and not the stream's.
    BundleReader reader(std::make_unique<std::istringstream>("PREFIX" + container), 6, "test");
    // The second entry is read before the first, which works only if each read seeks to its own
    // place.
    EXPECT_EQ(reader.Read("b/c"), std::string(5000, 'z'));
    EXPECT_EQ(reader.Read("a"), "first");
    EXPECT_EQ(reader.Read("none"), std::nullopt);
    // The first container is cut to 30 bytes; the second keeps its length but has its first two
    // bytes overwritten. Both must fail on opening, before an entry is read.
    EXPECT_THROW(BundleReader(std::make_unique<std::istringstream>(container.substr(0, 30)), 0, "cut"), AssetError);
    EXPECT_THROW(BundleReader(std::make_unique<std::istringstream>("XX" + container.substr(2)), 0, "magic"), AssetError);
}

TEST(ManifestTest, UnsafeNamesAreRefused)
{
    const std::string digest(64, 'a');
    // Bundle names become file names in the cache, so separators of either kind, parent steps, a
    // leading dot and the empty name are all refused.
    for (const char* name : {"../x", "a/b", "..", ".hidden", "", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Manifest("P", "1", {{name, 1, digest}}, {}, "test"), AssetError);
    }
    // The version is also part of a file name, as in Common_1.manifest, so it is held to the same
    // rule.
    EXPECT_THROW(Manifest("P", "../1", {}, {}, "test"), AssetError);
    EXPECT_THROW(Manifest("P", "1", {{"b", 1, digest}}, {{"../../etc", "b", {}, {}}}, "test"), AssetError);
    // The asset refers to a bundle that the manifest does not list.
    EXPECT_THROW(Manifest("P", "1", {{"b", 1, digest}}, {{"x", "other", {}, {}}}, "test"), AssetError);
}

// A bundle may not bear the name of one of the cache's own files, which it would overwrite.
TEST(ManifestTest, BundleNamesOfTheCachesOwnFilesAreRefused)
{
    const std::string digest(64, 'a');
    // In order: the version file, a stored manifest, an unfinished download and a temporary file.
    for (const char* name : {"Common.version", "Common_1.manifest", "ui.bundle.part", "Common.version.tmp"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Manifest("Common", "1", {{name, 1, digest}}, {}, "test"), AssetError);
    }
    // A name that merely contains "version" is fine; the rule is about whole names and endings.
    EXPECT_NO_THROW(Manifest("Common", "1", {{"version.bundle", 1, digest}}, {}, "test"));
}

TEST(ManifestTest, DeepNestingIsAManifestThatDoesNotRead)
{
    // The brackets are balanced and sit under an extra key, so depth is the only thing wrong. The
    // second text shows that the extra key by itself is accepted.
    const std::string deep = R"({"format": 1, "package": "P", "version": "1", "bundles": [], "assets": [], "x": )" +
                             std::string(100'000, '[') + std::string(100'000, ']') + "}";
    EXPECT_THROW(Manifest::Parse(deep, "deep"), AssetError);
    // Brackets inside strings are text, not nesting.
    const std::string text = R"({"format": 1, "package": "P", "version": "1", "bundles": [], "assets": [], "x": ")" +
                             std::string(1000, '[') + R"("})";
    EXPECT_NO_THROW(Manifest::Parse(text, "flat"));
}

TEST(VersionFileTest, VersionManifestDigestAndSerialLines)
{
    const std::string digest(64, 'b');
    // Blanks and the carriage return around a line are dropped, so the version is "7" and not " 7
    // ".
    const VersionFile both = VersionFile::Parse(" 7 \r\n" + digest + "\n", "v");
    EXPECT_EQ(both.version, "7");
    EXPECT_EQ(both.manifestSha256, digest);
    // Zero stands for a file without a serial line, which is why a written "0" is among the
    // refused texts below.
    EXPECT_EQ(both.serial, 0u);
    EXPECT_EQ(VersionFile::Parse(both.ToText(), "v").manifestSha256, digest);
    EXPECT_EQ(VersionFile::Parse("7\n", "v").manifestSha256, "");
    const VersionFile signed_ = VersionFile::Parse("7\n" + digest + "\n 120 \n", "v");
    EXPECT_EQ(signed_.serial, 120u);
    // Writing the file out again gives the trimmed form, whatever blanks the input had.
    EXPECT_EQ(signed_.ToText(), "7\n" + digest + "\n120\n");
    // The two files differ only in their serial, so the serial must be part of the signed text.
    EXPECT_NE(signed_.SignedText(), VersionFile::Parse("7\n" + digest + "\n121\n", "v").SignedText());
    try {
        (void)VersionFile::Parse(std::string(3000, 'v') + "/", "v");
        ADD_FAILURE() << "a path was taken for a version";
    } catch (const AssetError& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u) << "a refused version is quoted whole";
    }
    // Covers, among others, a path as version, an overlong version, a zero, zero-padded or
    // negative serial, and a fourth line. Nineteen nines fit an unsigned 64-bit number but not a
    // signed one.
    const std::string bad[] = {"", "../7", "7\nnot-a-digest", "7\n" + digest + "\nthird", std::string(5000, '7'),
                               "7\n" + digest + "\n0", "7\n" + digest + "\n012", "7\n" + digest + "\n-3",
                               "7\n" + digest + "\n" + std::string(19, '9'), "7\n" + digest + "\n1\nmore"};
    for (const std::string& text : bad) {
        // Cut to 40 characters because one of the texts is 5000 long.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_THROW(VersionFile::Parse(text, "v"), AssetError);
    }
}

} // namespace
} // namespace qel::assets
