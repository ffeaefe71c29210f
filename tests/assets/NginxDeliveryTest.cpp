// Packages written by the package writer, served by nginx, brought up to date by the real
// downloader in host mode.
#include <algorithm>
#include <optional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "NginxServer.h"
#include "assets/AssetService.h"
#include "assets/PackageWriter.h"
#include "assets/Sha256.h"
#include "engine/Runtime.h"

namespace qel::assets {
namespace {

using namespace testing;
using engine::testing::PumpResult;

// Must stay above the 10 that the tests pass to CreateDownloader, or no bundle would have to wait
// for its turn.
constexpr int BundleCount = 14;

// The standard fixes the sequence of mt19937 for a given seed, so the same size and seed give the
// same bytes on each call. Tests can therefore rebuild the expected content instead of keeping a
// copy.
std::string Noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

std::string BundleName(int i) { return "part" + std::to_string(i) + ".bundle"; }
// Has to lie under the folder that SetUp lists in "paths" for the same index: bundle 3 lists
// Assets/ResN/Part3 and its file is Assets/ResN/Part3/data.bin.
std::string Location(int i) { return "Assets/ResN/Part" + std::to_string(i) + "/data.bin"; }
// One bundle large enough to take many reads, the rest small; more bundles than go at once.
std::size_t PayloadSize(int i) { return i == 0 ? 3'000'000 : 20'000 + 1'000 * static_cast<std::size_t>(i); }

class NginxDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string bundles;
        for (int i = 0; i < BundleCount; ++i) {
            // The comma goes before each entry but the first, so the joined list is valid JSON.
            // For i = 1 this adds ,{"name": "part1.bundle", "paths": ["Assets/ResN/Part1"]}.
            bundles += std::string(i ? "," : "") + R"({"name": ")" + BundleName(i) + R"(", "paths": ["Assets/ResN/Part)" +
                       std::to_string(i) + R"("]})";
            // The index doubles as the seed, so a bundle delivered under the wrong name would not
            // match in content.
            WriteText(Source() / Location(i), Noise(PayloadSize(i), static_cast<unsigned>(i)));
        }
        WriteText(Source() / "packages.json", R"({"packages": [{"name": "Common", "bundles": [)" + bundles + "]}]}");
        // Publishes version "7" into the folder nginx was given. The manifest kept here is the
        // reference for the sizes and hashes of the downloaded files.
        manifest.emplace(WritePackage(ReadPackagePlan(Source(), "Common"), "7", Published()));
    }
    void TearDown() override
    {
        // The members are still alive in TearDown, so the log can be read before the temporary
        // folder is removed.
        if (HasFailure())
            nginx.PrintErrorLog();
    }

    fs::path Source() const { return temp.path / "source"; }
    fs::path Published() const { return temp.path / "server"; }
    fs::path Cache() const { return temp.path / "cache"; }

    // A fresh service over the cache: nothing it knows comes from an earlier run but the files.
    ResourcePackage& OpenHost(AssetService& service)
    {
        // The three steps depend on each other: the package is initialized first, then the version
        // is requested, and its result names the manifest to load.
        auto& package = service.CreatePackage("Common");
        auto init = package.InitializeAsync(HostParameters{nginx.Url("/Common"), {}, {}, {}});
        PumpResult(runtime, init);
        auto version = package.RequestPackageVersionAsync(10);
        auto update = package.UpdatePackageManifestAsync(PumpResult(runtime, version), 10);
        PumpResult(runtime, update);
        return package;
    }

    bool Download(ResourcePackage& package)
    {
        auto downloader = package.CreateDownloader(10, 3, 10);
        std::vector<std::string> failures;
        // Set before BeginDownload so that an early error is not missed. The callback writes to a
        // local vector, which outlives the pumping below.
        downloader->SetErrorCallback([&](const std::string& file, const std::string& error) {
            failures.push_back(file + ": " + error);
        });
        downloader->BeginDownload();
        auto done = downloader->WaitAsync();
        const bool succeeded = PumpResult(runtime, done, 30);
        // A reported error fails the test even when the download as a whole succeeds.
        EXPECT_EQ(failures, std::vector<std::string>{});
        return succeeded;
    }

    // Requests nginx logged for bundle files, with their status.
    std::vector<std::string> BundleRequests() const
    {
        // The log is read anew on each call and covers the whole test so far, so two equal results
        // mean that no bundle was requested in between.
        std::vector<std::string> requests;
        std::istringstream lines(nginx.AccessLog());
        for (std::string line; std::getline(lines, line);)
            if (line.find(".bundle") != std::string::npos)
                requests.push_back(line);
        return requests;
    }

    TempFolder temp;
    std::optional<Manifest> manifest;
    // Declared after temp because it takes its path from there. Members are destroyed in reverse
    // order, so the server goes before its folder is deleted.
    NginxServer nginx{temp.path / "server"};
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
};

TEST_F(NginxDeliveryTest, AnUpdateFetchesEveryBundleOnceAndASecondRunFetchesNothing)
{
    {
        // The inner block ends this service before the second one opens the same cache.
        AssetService service({Cache(), temp.path / "shipped"});
        auto& package = OpenHost(service);
        ASSERT_EQ(package.ActiveManifest()->Version(), "7");
        EXPECT_EQ(package.CreateDownloader(10, 3)->TotalDownloadCount(), BundleCount);
        ASSERT_TRUE(Download(package));
        for (const auto& bundle : manifest->Bundles()) {
            const fs::path file = Cache() / "Common" / bundle.name;
            EXPECT_EQ(fs::file_size(file), bundle.size) << bundle.name;
            EXPECT_EQ(Sha256::OfFile(file), bundle.sha256) << bundle.name;
            EXPECT_FALSE(fs::exists(file.string() + ".part")) << bundle.name;
        }
        EXPECT_EQ(package.ReadRawFile(Location(0)), Noise(PayloadSize(0), 0));
        EXPECT_EQ(package.ReadRawFile(Location(BundleCount - 1)),
                  Noise(PayloadSize(BundleCount - 1), BundleCount - 1));
    }
    const auto firstRun = BundleRequests();
    // One log line per bundle rules out repeats and retries, and status 200 below means each came
    // whole, not as a range.
    EXPECT_EQ(firstRun.size(), static_cast<std::size_t>(BundleCount));
    for (const auto& request : firstRun)
        EXPECT_TRUE(request.starts_with("200 GET ")) << request;

    AssetService again({Cache(), temp.path / "shipped"});
    auto& package = OpenHost(again);
    auto downloader = package.CreateDownloader(10, 3);
    EXPECT_EQ(downloader->TotalDownloadCount(), 0);
    EXPECT_EQ(downloader->TotalDownloadBytes(), 0);
    // A downloader with nothing to fetch still has to finish and report success.
    EXPECT_TRUE(Download(package));
    EXPECT_EQ(BundleRequests(), firstRun);
}

TEST_F(NginxDeliveryTest, APartialFileIsCompletedWithARangeRequest)
{
    const BundleInfo& large = manifest->Bundles().front();
    // The 1,000,000 byte prefix below is meant to be a part of the large bundle, so stop if the
    // first entry is another one.
    ASSERT_EQ(large.name, BundleName(0));
    const std::string bytes = ReadText(Published() / "Common" / large.name);
    // A true prefix of the published file, put in place before the service starts, stands in for
    // an interrupted download.
    WriteText(Cache() / "Common" / (large.name + ".part"), bytes.substr(0, 1'000'000));

    AssetService service({Cache(), temp.path / "shipped"});
    auto& package = OpenHost(service);
    ASSERT_TRUE(Download(package));
    // A gap or an overlap where the two pieces meet would change the hash.
    EXPECT_EQ(Sha256::OfFile(Cache() / "Common" / large.name), large.sha256);
    const auto requests = BundleRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "206 GET /Common/" + large.name + " HTTP/1.1"), 1);
}

TEST_F(NginxDeliveryTest, ACancelledUpdateReportsNoFailureAndTheNextOneCompletesIt)
{
    AssetService service({Cache(), temp.path / "shipped"});
    auto& package = OpenHost(service);
    auto downloader = package.CreateDownloader(10, 3, 10);
    std::vector<std::string> failures;
    downloader->SetErrorCallback([&](const std::string& file, const std::string&) { failures.push_back(file); });
    // Cancels once bytes have been counted, so the transfer has begun. The IsDone check keeps
    // later calls from cancelling a finished downloader.
    downloader->SetProgressCallback([&](int, int, std::int64_t, std::int64_t bytes) {
        if (bytes > 0 && !downloader->IsDone())
            downloader->Cancel();
    });
    downloader->BeginDownload();
    auto done = downloader->WaitAsync();
    EXPECT_FALSE(PumpResult(runtime, done, 30));
    EXPECT_EQ(failures, std::vector<std::string>{});

    // Runs on the same service and package, but Download creates a new downloader, so the
    // cancelled one is not reused.
    ASSERT_TRUE(Download(package));
    for (const auto& bundle : manifest->Bundles())
        EXPECT_EQ(Sha256::OfFile(Cache() / "Common" / bundle.name), bundle.sha256) << bundle.name;
}

} // namespace
} // namespace qel::assets
