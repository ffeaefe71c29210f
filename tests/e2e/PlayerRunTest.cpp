// Runs the real qel-player executable and checks what a host sees: the exit status, standard
// output, and the log file in the data folder.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <tuple>

#include <openssl/evp.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../assets/NginxServer.h"
#include "../records/PlatformStandIn.h"
#include "PlayerRunFixture.h"

namespace fs = std::filesystem;

namespace {

using namespace qel::e2e;

TEST_F(PlayerRun, BuiltinDefaultPlaysTheSampleToItsEndRecord)
{
    auto result = RunPlayer("--data-dir " + (dir / "data").string(), dir / "err.txt");
    EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(result.out, NormalEndLine); // standard output is the host's channel: the record alone
    std::string log = ReadFile(dir / "data" / "output_log.txt");
    EXPECT_NE(log.find("LoadCase--------------------MT0001"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: Start"), std::string::npos) << log;
}

// The sample's first panel on phone, tablet and reference screens: the canvas's published scale
// factor and the panel's enlargement, which the sample reports once both have been checked, and
// its bound list of three steps.
TEST_F(PlayerRun, TheSamplePanelAdaptsToTheScreen)
{
    const struct {
        const char* screen;
        const char* report;
    } cases[] = {
        {"2340x1080", "sample: canvas scale 1, panel scale 1"},           // wider than 16:9: the height matches
        {"2048x1536", "sample: canvas scale 1.0666667, panel scale 1.3333334"}, // narrower: the width matches
        {"1920x1080", "sample: canvas scale 1, panel scale 1"},           // 16:9 itself counts as at most 16:9
    };
    for (const auto& c : cases) {
        const fs::path data = dir / c.screen;
        auto result = RunPlayer(std::string("--fixed-step --screen ") + c.screen + " --data-dir " + data.string(), dir / "err.txt");
        EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
        EXPECT_EQ(result.out, NormalEndLine) << c.screen;
        const std::string log = ReadFile(data / "output_log.txt");
        EXPECT_NE(log.find(c.report), std::string::npos) << c.screen << "\n" << log;
        EXPECT_NE(log.find("sample: step rows Step, Step_1, Step_2"), std::string::npos) << log;
    }
}

// The sample in each way its content can be delivered: from the content source, from the
// built-in folder, and downloaded from a content server into an empty cache.
TEST_F(PlayerRun, SamplePlaysInEveryPlayMode)
{
    const fs::path samples = fs::path(QEL_BINARY_DIR) / "samples";
    const fs::path bareBuiltin = dir / "builtin";
    fs::copy(fs::path(QEL_PLAYER).parent_path() / "builtin", bareBuiltin, fs::copy_options::recursive);
    fs::remove_all(bareBuiltin / "Packages");
    qel::assets::testing::NginxServer server(samples / "server");
    const std::vector<std::pair<std::string, std::string>> modes{
        {"EditorSimulate", "--play-mode EditorSimulate --content-dir " + (samples / "source").string()},
        {"Offline", "--play-mode Offline"},
        {"Host", "--play-mode Host --package-path " + server.Url() + " --builtin-dir " + bareBuiltin.string()},
    };
    for (const auto& [mode, args] : modes) {
        SCOPED_TRACE(mode);
        const fs::path data = dir / ("data-" + mode);
        auto result = RunPlayer("--fixed-step " + args + " --data-dir " + data.string(), dir / "err.txt");
        EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
        EXPECT_EQ(result.out, NormalEndLine);
        const std::string log = ReadFile(data / "output_log.txt");
        EXPECT_NE(log.find("sample: Start"), std::string::npos) << log;
        EXPECT_EQ(log.find("Updated package Version : ") != std::string::npos, mode == "Host") << log;
    }
    EXPECT_TRUE(fs::exists(dir / "data-Host" / "Packages" / "MT0001"));
}

// A case written by `qel-pack new` plays from its folder to a normal end, as the sample does.
TEST_F(PlayerRun, ANewCasePlaysToItsEnd)
{
    const fs::path folder = dir / "case";
    const std::string command = fmt::format("'{}' new --branch MT0100 '{}' >/dev/null", QEL_PACK, folder.string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto result = RunPlayer("--fixed-step --frames 600 --play-mode EditorSimulate --branch MT0100 --content-dir " +
                                folder.string() + " --data-dir " + (dir / "data").string(),
                            dir / "err.txt");
    EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(result.out, NormalEndLine);
    const std::string log = ReadFile(dir / "data" / "output_log.txt");
    EXPECT_NE(log.find("LoadCase--------------------MT0100"), std::string::npos) << log;
    EXPECT_NE(log.find("MT0100: MainPanel is up"), std::string::npos) << log;
}

// Two content servers packed from different content under the same version string "1", which
// the built-in folder also holds: each run plays the content of the server it was pointed at.
TEST_F(PlayerRun, TheSameVersionFromAnotherBuildIsFetchedAndPlayed)
{
    const fs::path samples = fs::path(QEL_BINARY_DIR) / "samples";
    const fs::path otherSource = dir / "source";
    fs::copy(samples / "source", otherSource, fs::copy_options::recursive);
    const fs::path mainLua = otherSource / "Assets/ART/LuaSrcipt/Main.lua";
    std::string lua = ReadFile(mainLua);
    lua.replace(lua.find("sample: Start"), 13, "another build: Start");
    std::ofstream(mainLua) << lua;
    const fs::path otherServer = dir / "server";
    ASSERT_EQ(std::system((fs::path(QEL_PLAYER).parent_path() / "qel-pack").string().append(" --source ")
                              .append(otherSource.string()).append(" --output ").append(otherServer.string())
                              .append(" --version 1 >/dev/null").c_str()),
              0);
    const fs::path data = dir / "data";
    const std::vector<std::pair<fs::path, std::string>> runs{
        {samples / "server", "sample: Start"}, {otherServer, "another build: Start"}, {samples / "server", "sample: Start"}};
    for (const auto& [root, expected] : runs) {
        SCOPED_TRACE(root.string());
        qel::assets::testing::NginxServer server(root);
        fs::remove(data / "output_log.txt");
        auto result = RunPlayer("--fixed-step --play-mode Host --package-path " + server.Url() + " --data-dir " + data.string(),
                                dir / "err.txt");
        EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
        const std::string log = ReadFile(data / "output_log.txt");
        EXPECT_NE(log.find(expected), std::string::npos) << log;
        if (root == otherServer) { // the built-in folder holds the sample's own build
            EXPECT_EQ(ReadFile(data / "Packages" / "Common" / "Common_1.manifest"), ReadFile(root / "Common" / "Common_1.manifest"));
        }
    }
}

// A release signed with qel-pack plays where the publisher's key is configured.
TEST_F(PlayerRun, ASignedReleasePlaysWhereItsPublishersKeyIsSet)
{
    const std::string pack = (fs::path(QEL_PLAYER).parent_path() / "qel-pack").string();
    const fs::path key = dir / "publisher.pem";
    ASSERT_EQ(std::system((pack + " keygen --private-key " + key.string() + " >" + (dir / "keygen.txt").string()).c_str()), 0);
    const std::string printed = ReadFile(dir / "keygen.txt");
    const std::string publicKey = printed.substr(printed.find("content_public_key: ") + 20, 64);
    const fs::path server = dir / "server";
    ASSERT_EQ(std::system((pack + " --source " + (fs::path(QEL_BINARY_DIR) / "samples" / "source").string() + " --output " +
                           server.string() + " --version 1 --sign " + key.string() + " >/dev/null")
                              .c_str()),
              0);
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << nlohmann::json{{"content_public_key", publicKey}}.dump();
    qel::assets::testing::NginxServer nginx(server);
    auto result = RunPlayer("--fixed-step --play-mode Host --package-path " + nginx.Url() + " --data-dir " + data.string(),
                            dir / "err.txt");
    EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
    const std::string log = ReadFile(data / "output_log.txt");
    EXPECT_NE(log.find("package Common: release 1 (version 1) is signed by the configured publisher"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: Start"), std::string::npos) << log;
    EXPECT_EQ(log.find("content is not verified"), std::string::npos) << log;
}

// Starts the player with its output thrown away; a file-size limit (bytes) applies to it when given.
pid_t StartPlayer(const std::vector<std::string>& args, std::optional<rlim_t> fileSizeLimit = std::nullopt)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (fileSizeLimit) {
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv{const_cast<char*>(QEL_PLAYER)};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(QEL_PLAYER, argv.data());
        ::_exit(127);
    }
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::string Sha256Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
        hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

// The sample's content with `count` extra bundles of `size` bytes in its main package, packed
// into dir/<name> under version.
fs::path PackBiggerSample(const fs::path& dir, const std::string& name, int count, std::size_t size, const std::string& version)
{
    const fs::path source = dir / (name + "-source");
    fs::remove_all(source);
    fs::copy(fs::path(QEL_BINARY_DIR) / "samples" / "source", source, fs::copy_options::recursive);
    auto packages = nlohmann::json::parse(ReadFile(source / "packages.json"));
    std::mt19937 random(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) {
        const std::string location = "Assets/ResN/Big/" + std::to_string(i) + ".bin";
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        fs::create_directories((source / location).parent_path());
        std::ofstream(source / location, std::ios::binary) << bytes;
        packages["packages"][0]["bundles"].push_back({{"name", "big" + std::to_string(i) + ".bundle"}, {"paths", {location}}});
    }
    std::ofstream(source / "packages.json") << packages.dump();
    const fs::path server = dir / name;
    const std::string command = (fs::path(QEL_PLAYER).parent_path() / "qel-pack").string() + " --source " + source.string() +
                                " --output " + server.string() + " --version " + version + " >/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("qel-pack failed on " + source.string());
    return server;
}

// Every bundle of the cache passes the SHA-256 of the server's current manifest, and no partial
// or temporary file is left; returns how many bundles were checked.
int CheckCache(const fs::path& cache, const fs::path& server)
{
    int checked = 0;
    for (const auto& folder : fs::directory_iterator(server)) {
        const std::string package = folder.path().filename().string();
        const std::string versionFile = ReadFile(folder.path() / (package + ".version"));
        const std::string version = versionFile.substr(0, versionFile.find('\n'));
        const auto manifest = nlohmann::json::parse(ReadFile(folder.path() / (package + "_" + version + ".manifest")));
        for (const auto& bundle : manifest["bundles"]) {
            const fs::path file = cache / package / bundle["name"].get<std::string>();
            EXPECT_TRUE(fs::exists(file)) << file;
            EXPECT_EQ(Sha256Hex(ReadFile(file)), bundle["sha256"].get<std::string>()) << file;
            ++checked;
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(cache)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with(".part") || name.ends_with(".tmp")) << entry.path();
    }
    return checked;
}

// Some but not all of the package's `count` big bundles are in the cache folder.
bool PartlyDownloaded(const fs::path& folder, int count)
{
    int present = 0;
    for (int i = 0; i < count; ++i)
        present += fs::exists(folder / ("big" + std::to_string(i) + ".bundle")) ? 1 : 0;
    return present > 0 && present < count;
}


// A whole run from an empty cache: how long it took, and when the first and the last of the
// package's `count` big bundles were in the cache folder.
struct TimedRun {
    int status = -1;
    long runUs = 0, firstUs = 0, lastUs = 0;
};

TimedRun RunNotingDownloads(const std::vector<std::string>& args, const fs::path& folder, int count)
{
    const auto started = std::chrono::steady_clock::now();
    const auto since = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    };
    TimedRun run;
    const pid_t pid = StartPlayer(args);
    while (::waitpid(pid, &run.status, WNOHANG) == 0) {
        int present = 0;
        for (int i = 0; i < count; ++i)
            present += fs::exists(folder / ("big" + std::to_string(i) + ".bundle")) ? 1 : 0;
        if (present > 0 && run.firstUs == 0)
            run.firstUs = since();
        if (present == count && run.lastUs == 0)
            run.lastUs = since();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.runUs = since();
    return run;
}

// Killed at random moments of an update, the player completes it at the next run, and the cache
// holds only verified bundles.
TEST_F(PlayerRun, AKilledUpdateIsCompletedByTheNextRun)
{
    const fs::path server = PackBiggerSample(dir, "server", 120, 100'000, "2");
    qel::assets::testing::NginxServer nginx(server);
    const fs::path data = dir / "data";
    const std::vector<std::string> args{"--fixed-step", "--play-mode", "Host", "--package-path", nginx.Url(),
                                        "--builtin-dir", BareBuiltin(dir).string(), "--data-dir", data.string()};
    const TimedRun full = RunNotingDownloads(args, data / "Packages" / "Common", 120);
    ASSERT_EQ(full.status, 0);
    ASSERT_GT(full.lastUs, 0) << "the big bundles never all arrived";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}, a full run {} us, the big bundles from {} to {} us", seed, full.runUs,
                             full.firstUs, full.lastUs));
    std::mt19937 random(seed);
    int midDownload = 0; // kills from an empty cache that left some big bundles fetched, some not
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // From an empty cache, or with a third of the main package's bundles to fetch again.
        if (kill % 2 == 0) {
            fs::remove_all(data / "Packages");
        } else {
            for (int i = kill % 3; i < 120; i += 3)
                fs::remove(data / "Packages" / "Common" / ("big" + std::to_string(i) + ".bundle"));
        }
        // Every fourth kill falls while the big bundles arrive, so that a loaded machine, on which
        // the run's start takes a larger share, still kills some mid-download; the others anywhere.
        const bool whileArriving = kill % 4 == 0;
        const long from = whileArriving ? full.firstUs : 0;
        const long to = whileArriving ? full.lastUs : full.runUs;
        const pid_t pid = StartPlayer(args);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(from, to)(random)));
        ::kill(pid, SIGKILL);
        WaitFor(pid);
        if (kill % 2 == 0) // from an empty cache
            midDownload += PartlyDownloaded(data / "Packages" / "Common", 120) ? 1 : 0;
        const int status = WaitFor(StartPlayer(args));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_GT(CheckCache(data / "Packages", server), 120);
    }
    EXPECT_GE(midDownload, 3) << "too few kills landed while bundles were arriving";
}

// Under a file-size limit smaller than a new bundle the update fails as a full disk, not by a
// signal; the cached files of the previous version stay whole, and a later run completes.
TEST_F(PlayerRun, AFullDiskDuringAnUpdateIsNamedAndLosesNothing)
{
    const fs::path samples = fs::path(QEL_BINARY_DIR) / "samples" / "server";
    const fs::path bigger = PackBiggerSample(dir, "server", 1, 3'000'000, "2");
    const fs::path data = dir / "data";
    const fs::path builtin = BareBuiltin(dir);
    auto args = [&](const std::string& url, std::vector<std::string> more) {
        more.insert(more.end(), {"--play-mode", "Host", "--package-path", url, "--builtin-dir", builtin.string(),
                                 "--data-dir", data.string()});
        return more;
    };
    const std::vector<std::string> toTheEnd{"--fixed-step"};
    // The update never completes there, so the run is bounded: 3 s of real-time frames.
    const std::vector<std::string> bounded{"--frames", "180"};
    {
        qel::assets::testing::NginxServer first(samples);
        ASSERT_EQ(WaitFor(StartPlayer(args(first.Url(), toTheEnd))), 0);
    }
    qel::assets::testing::NginxServer second(bigger);
    fs::remove(data / "output_log.txt");
    const int status = WaitFor(StartPlayer(args(second.Url(), bounded), 1'000'000));
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    const std::string log = ReadFile(data / "output_log.txt");
    EXPECT_NE(log.find("存储空间不足: cannot write " + (data / "Packages" / "Common" / "big0.bundle.part").string()),
              std::string::npos)
        << log.substr(0, 4000);
    const auto previous = nlohmann::json::parse(ReadFile(data / "Packages" / "Common" / "Common_1.manifest"));
    for (const auto& bundle : previous["bundles"])
        EXPECT_EQ(Sha256Hex(ReadFile(data / "Packages" / "Common" / bundle["name"].get<std::string>())),
                  bundle["sha256"].get<std::string>());
    EXPECT_EQ(WaitFor(StartPlayer(args(second.Url(), toTheEnd))), 0);
    CheckCache(data / "Packages", bigger);
}

TEST_F(PlayerRun, CommandLineOverridesTheDevelopmentStart)
{
    auto result = RunPlayer("--fixed-step --branch NOCASE --data-dir " + (dir / "data").string(), dir / "err.txt");
    // The sample's preload list has no row for the branch: the learner is told and the run ends.
    EXPECT_EQ(result.status, 6) << ReadFile(dir / "err.txt");
    EXPECT_EQ(result.out, "");
    EXPECT_NE(ReadFile(dir / "data" / "output_log.txt").find("NOCASE"), std::string::npos);
}

// Without a branch the chooser shows; a scripted click on its button starts that branch.
TEST_F(PlayerRun, AClickOnTheBranchChooserStartsTheSample)
{
    std::ofstream(dir / "input.jsonl") << R"({"frame": 5, "action": "click", "path": "ChooseCanvas/ChoosePanel/MT0001"})" << "\n";
    auto result = RunPlayer("--fixed-step --branch '' --input " + (dir / "input.jsonl").string() + " --data-dir " +
                                (dir / "data").string(),
                            dir / "err.txt");
    EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(result.out, NormalEndLine);
    const std::string log = ReadFile(dir / "data" / "output_log.txt");
    EXPECT_LT(log.find("案例名为空！请填上正确的案例"), log.find("LoadCase--------------------MT0001")) << log;
}

// Neither secret may show in any form, whichever way the session parameters arrive. The
// platform address refuses connections, so each run ends as a platform error.
TEST_F(PlayerRun, KeyAndTokenNeverReachTheLogs)
{
    const std::string key = "k3y-SECRET-1";
    const std::string token = "tok-SECRET-2";
    std::ofstream(dir / "message.json")
        << R"({"code": "MT0001", "apiUrl": "http://127.0.0.1:1/api", "key": ")" << key << R"(", "token": ")" << token
        << R"(", "id": "31", "module": 1, "type": 2, "animationModelUrl": "http://127.0.0.1:1/content/MT0001",)"
        << R"( "institutionNo": "INS-1"})";
    const std::string params = R"({"access":{"signSecret":")" + key + R"(","token":")" + token +
                               R"(","apiUrl":"http://127.0.0.1:1/api","insNo":"INS-1"},)"
                               R"("animationModelUrl":"http://127.0.0.1:1/content/MT0001","code":"MT0001","id":"31"})";
    const std::vector<std::pair<std::string, std::string>> launches{
        {"message", "--message " + (dir / "message.json").string()},
        {"message on standard input", "--message - <" + (dir / "message.json").string()},
        {"url", "'qel://start?id=31&module=1&type=2&params=" + params + "'"},
    };
    for (const auto& [name, args] : launches) {
        SCOPED_TRACE(name);
        const fs::path data = dir / "data";
        fs::remove_all(data);
        auto result = RunPlayer(args + " --fixed-step --data-dir " + data.string(), dir / "err.txt");
        const std::string err = ReadFile(dir / "err.txt");
        const std::string log = ReadFile(data / "output_log.txt");
        EXPECT_EQ(result.status, 5) << err;
        EXPECT_NE(result.out.find("\"type\":4"), std::string::npos) << result.out;
        EXPECT_NE(log.find("k3***"), std::string::npos) << log; // the key was logged, masked
        for (const std::string& secret : {key, token, std::string("SECRET")}) {
            EXPECT_EQ(err.find(secret), std::string::npos) << secret;
            EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        }
    }
}

// A host's launch message against the platform stand-in, content from the built-in folder: the
// platform's answer to the record-creating request decides how the run ends.
TEST_F(PlayerRun, LaunchMessageRunsEndAsThePlatformAnswers)
{
    const std::string key = "e2e-key-1", token = "e2e-token-1", institution = "INS-9";
    struct Case {
        const char* name;
        std::optional<qel::testing::Reply> reply; // none: the platform is not there
        int status;
        std::string record; // the session-end line, without its line feed; empty: checked below
    };
    const std::vector<Case> cases{
        {"accepted", qel::testing::Reply{200, qel::testing::PlatformStandIn::AcceptedRecord}, 0,
         R"({"type":1,"id":"31","data":null})"},
        {"token refused", qel::testing::Reply{200, R"({"code":700,"message":"令牌失效"})"}, 4,
         R"({"type":3,"id":"31","data":"令牌失效"})"},
        {"platform refuses", qel::testing::Reply{200, R"({"code":500,"message":"平台忙"})"}, 5,
         R"({"type":4,"id":"31","data":"平台忙"})"},
        {"platform away", std::nullopt, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<qel::testing::PlatformStandIn> platform;
        std::string apiUrl = "http://127.0.0.1:1";
        if (c.reply) {
            platform.emplace(token, key, institution);
            platform->Queue(*c.reply);
            apiUrl = platform->Url();
        }
        const fs::path data = dir / "data";
        auto result = RunWithLaunchMessage(apiUrl, key, token, institution, data);
        EXPECT_EQ(result.status, c.status) << ReadFile(dir / "err.txt");
        if (!c.record.empty()) {
            EXPECT_EQ(result.out, c.record + "\n");
        } else {
            const auto record = nlohmann::json::parse(result.out);
            EXPECT_EQ(record["type"], 4);
            EXPECT_NE(record["data"].get<std::string>().find("Couldn't connect"), std::string::npos) << result.out;
        }
        if (platform) {
            const auto requests = platform->Requests();
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.front().path, "/training-project/31/record/2");
            EXPECT_TRUE(requests.front().signatureHeld) << requests.front().problem;
        }
        const std::string log = ReadFile(data / "output_log.txt");
        // The content starts only once the platform has accepted the record.
        EXPECT_EQ(log.find("LoadCase--------------------MT0001") != std::string::npos, c.status == 0) << log;
    }
}


// A platform that echoes the credentials in every answer: whatever the answer, neither the key
// nor the token reaches standard output, standard error, the log or any file of the data folder.
TEST_F(PlayerRun, AnEchoingPlatformNeverGetsTheSecretsShown)
{
    const std::string key = "e2e-echo-key-1", token = "e2e-echo-token-2", institution = "INS-9";
    const std::string echo = token + " " + key;
    struct Case {
        const char* name;
        qel::testing::Reply reply;
        int status;
    };
    const std::vector<Case> cases{
        {"accepted", {200, R"({"code":0,"message":")" + echo + R"(","data":{"id":77,"token":")" + token + R"(","key":")" +
                               key + R"(","echo":")" + echo + R"("}})"}, 0},
        {"refused", {200, R"({"code":500,"message":"拒绝 )" + echo + R"(","token":")" + token + R"("})"}, 5},
        {"HTTP 500", {500, R"({"code":500,"message":")" + echo + R"("})"}, 5},
        {"not JSON", {500, "<html>" + echo + "</html>"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qel::testing::PlatformStandIn platform(token, key, institution);
        for (int i = 0; i < 4; ++i)
            platform.Queue(c.reply);
        const fs::path data = dir / "data";
        auto result = RunWithLaunchMessage(platform.Url(), key, token, institution, data);
        const std::string err = ReadFile(dir / "err.txt");
        EXPECT_EQ(result.status, c.status) << err;
        ASSERT_FALSE(platform.Requests().empty());
        if (c.status != 0) {
            EXPECT_NE(result.out.find("\"data\":\""), std::string::npos) << result.out;
        }
        for (const std::string& secret : {key, token}) {
            EXPECT_EQ(result.out.find(secret), std::string::npos) << result.out;
            EXPECT_EQ(err.find(secret), std::string::npos) << secret;
            for (const auto& [file, text] : DataFiles(data))
                EXPECT_EQ(text.find(secret), std::string::npos) << file;
        }
        EXPECT_FALSE(DataFiles(data).empty());
    }
}

// A launch message that does not read (empty, too deep, too large, a number out of range) is an
// error in the log and nothing else: no request, no content, no session-end record, no crash.
TEST_F(PlayerRun, ALaunchMessageThatDoesNotReadStartsNothing)
{
    const std::string head = R"({"code":"MT0001","apiUrl":"http://127.0.0.1:1","key":"k","token":"t","id":)";
    const std::string tail = R"(,"module":1,"type":2,"animationModelUrl":"http://127.0.0.1:1/c/MT0001","institutionNo":"I"})";
    std::string members = "{";
    for (int i = 0; i < 1000000; ++i)
        members += "\"m" + std::to_string(i) + "\":1,";
    members += "\"code\":\"MT0001\"}";
    std::ofstream(dir / "empty.json").flush();
    std::ofstream(dir / "deep.json") << head << std::string(100000, '[') << std::string(100000, ']') << tail;
    std::ofstream(dir / "digits.json") << head << std::string(10'000'000, '9') << tail;
    std::ofstream(dir / "overflow.json") << head << "1e99999" << tail;
    std::ofstream(dir / "members.json") << members;
    const struct {
        std::string source;
        std::string error;
    } cases[] = {
        {"/dev/null", "launch message: is not valid JSON (error at byte 1)"},
        {(dir / "empty.json").string(), "launch message: is not valid JSON (error at byte 1)"},
        {"- </dev/null", "launch message: is not valid JSON (error at byte 1)"},
        {(dir / "deep.json").string(), "more than the 65536 allowed"},
        {(dir / "digits.json").string(), "more than the 65536 allowed"},
        {(dir / "overflow.json").string(), "launch message: a number is out of range"},
        {(dir / "members.json").string(), "more than the 65536 allowed"},
        // Read no further than one byte past the limit.
        {"/dev/zero", "is 65537 bytes long, more than the 65536 allowed"},
        {"- </dev/zero", "is 65537 bytes long, more than the 65536 allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const fs::path data = dir / "data";
        fs::remove_all(data);
        auto result = RunPlayer("--message " + c.source + " --fixed-step --frames 300 --data-dir " + data.string(),
                                dir / "err.txt");
        const std::string log = ReadFile(data / "output_log.txt");
        EXPECT_EQ(result.status, 8) << ReadFile(dir / "err.txt").substr(0, 2000); // stopped by --frames, no end
        EXPECT_EQ(result.out, ""); // no session-end record
        EXPECT_NE(log.find(c.error), std::string::npos) << log.substr(0, 2000);
        EXPECT_EQ(log.find("LoadCase"), std::string::npos) << log.substr(0, 2000); // no content started
        EXPECT_EQ(log.find("/record/"), std::string::npos) << log.substr(0, 2000); // no request
        EXPECT_LT(log.size(), 20000u);                                                 // nothing of the text quoted
    }
}

TEST_F(PlayerRun, FramesMustBeAPositiveWholeNumber)
{
    for (const std::string value : {"0", "-1", "abc", "1.5", "99999999999999999999"}) {
        SCOPED_TRACE(value);
        auto result = RunPlayer("--frames " + value + " --data-dir " + (dir / "data").string(), dir / "err.txt");
        const std::string err = ReadFile(dir / "err.txt");
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(err.find("--frames: expected a positive whole number, not " + value), std::string::npos) << err;
        EXPECT_LT(err.size(), 200u) << err;
    }
}

TEST_F(PlayerRun, AClockSeedIsLoggedAndAGivenOneIsNot)
{
    const fs::path data = dir / "data";
    for (const std::string seed : {"", "77"}) {
        SCOPED_TRACE(seed);
        fs::remove_all(data);
        auto result = RunPlayer("--message /dev/null --fixed-step --frames 2 --data-dir " + data.string() +
                                    (seed.empty() ? "" : " --seed " + seed),
                                dir / "err.txt");
        EXPECT_EQ(result.status, 8);
        const std::string log = ReadFile(data / "output_log.txt");
        EXPECT_EQ(log.find("(from the clock; --seed ") != std::string::npos, seed.empty()) << log.substr(0, 2000);
    }
    auto refused = RunPlayer("--seed 12x --data-dir " + data.string(), dir / "err.txt");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(ReadFile(dir / "err.txt").find("--seed: expected a whole number"), std::string::npos);
}

// The command-line parser names an argument it rejects; a launch URL among them is shown masked.
TEST_F(PlayerRun, ARejectedLaunchUrlIsShownMasked)
{
    const std::string key = "k3y-SECRET-1", token = "tok-SECRET-2";
    const std::string params = "%7B%22access%22%3A%7B%22signSecret%22%3A%22" + key + "%22%2C%22token%22%3A%22" + token +
                               "%22%7D%7D";
    auto result = RunPlayer("'-qel://start?id=31&module=1&type=2&params=" + params + "' --data-dir " +
                                (dir / "data").string(),
                            dir / "err.txt");
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(err.find("k3***"), std::string::npos) << err;
    EXPECT_EQ(err.find("SECRET"), std::string::npos) << err;
}

TEST_F(PlayerRun, BadOptionsAreUsageErrors)
{
    for (const char* args : {"--frames zero", "--screen 100", "--screen 0x100", "--input /no/such/file", "--seed -1",
                             "--seed 12x", "--timeout 0", "--timeout abc", "--timeout -1", "--timeout 1e9",
                             "--dump-tree 0"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunPlayer(args, dir / "err.txt").status, 2);
    }
}

TEST_F(PlayerRun, InputScriptThatDoesNotReadStopsTheRunNamingItsLine)
{
    std::ofstream(dir / "input.jsonl") << "{\"frame\": 1, \"action\": \"move\", \"x\": 10, \"y\": 10}\n{not json\n";
    auto result = RunPlayer("--fixed-step --frames 5 --screen 2340x1080 --input " + (dir / "input.jsonl").string() +
                                " --data-dir " + (dir / "data").string(),
                            dir / "err.txt");
    EXPECT_EQ(result.status, 1);
    std::string err = ReadFile(dir / "err.txt");
    EXPECT_NE(err.find("input.jsonl"), std::string::npos) << err;
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
}

TEST_F(PlayerRun, MissingBuiltinSceneFailsWithTheSceneNamed)
{
    fs::create_directories(dir / "empty-builtin");
    auto result = RunPlayer("--fixed-step --frames 1 --builtin-dir " + (dir / "empty-builtin").string() +
                                " --data-dir " + (dir / "data").string(),
                            dir / "err.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(ReadFile(dir / "err.txt").find("Start"), std::string::npos);
}

// The sample's learner: starts, switches to English, ticks two of the three checks, sets the drip
// to 45 drops a minute, picks the wrong rate in the quiz, drags the tourniquet and the cannula onto
// the arm and submits. Wherever the content comes from, the case's procedure timeline (loaded from
// its package) calls each of its two step functions once, every check of the learner's script
// passes, and a development start logs the score record those answers earn (20 of 30: the allergy
// check and the quiz missed) and ends normally.
TEST_F(PlayerRun, TheSampleLearnersAnswersEarnTheirScoreRecord)
{
    const fs::path samples = fs::path(QEL_BINARY_DIR) / "samples";
    const std::string input = " --input " + (samples / "source" / "learner.jsonl").string();
    const std::vector<std::pair<std::string, std::string>> modes{
        {"EditorSimulate", "--play-mode EditorSimulate --content-dir " + (samples / "source").string()},
        {"Offline", "--play-mode Offline"},
    };
    constexpr std::string_view logged = "development start: no training record exists, so the score record is not sent: ";
    std::size_t checkLines = 0;
    std::ifstream script(samples / "source" / "learner.jsonl");
    for (std::string line; std::getline(script, line);)
        checkLines += line.find("\"assert\"") != std::string::npos || line.find("\"wait\"") != std::string::npos;
    ASSERT_GT(checkLines, 0u);
    for (const auto& [mode, args] : modes) {
        SCOPED_TRACE(mode);
        const fs::path data = dir / ("data-" + mode);
        const fs::path report = dir / ("report-" + mode + ".json");
        auto result = RunPlayer("--fixed-step " + args + input + " --report " + report.string() + " --data-dir " + data.string(),
                                dir / "err.txt");
        EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
        EXPECT_EQ(result.out, NormalEndLine);
        const auto checks = nlohmann::json::parse(ReadFile(report))["checks"];
        EXPECT_EQ(checks.size(), checkLines);
        for (const auto& check : checks)
            EXPECT_EQ(check["passed"], true) << check.dump();
        const std::string log = ReadFile(data / "output_log.txt");
        const auto count = [&log](std::string_view text) {
            std::size_t n = 0;
            for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
                ++n;
            return n;
        };
        // The steps come after Start, in the timeline's order; the pausing one is not called again.
        EXPECT_EQ(count("LuaCall:stepIntroduce:Procedure"), 1u) << log;
        EXPECT_EQ(count("LuaCall:stepPrepare:Procedure"), 1u) << log;
        EXPECT_LT(log.find("sample: started"), log.find("sample: step stepIntroduce")) << log;
        EXPECT_LT(log.find("sample: step stepIntroduce"), log.find("sample: step stepPrepare")) << log;
        EXPECT_NE(log.find("sample: language 1, start reads Start"), std::string::npos) << log;
        EXPECT_NE(log.find("sample: drip rate 45 drops a minute"), std::string::npos) << log;
        EXPECT_NE(log.find("正在滴液"), std::string::npos) << log; // the drip drips
        EXPECT_NE(log.find("sample: cannula in its place true, both on the arm true"), std::string::npos) << log;
        const std::size_t at = log.find(logged);
        ASSERT_NE(at, std::string::npos) << log;
        const std::size_t from = at + logged.size();
        nlohmann::json record = nlohmann::json::parse(log.substr(from, log.find('\n', from) - from));
        EXPECT_EQ(record["score"], 20);
        ASSERT_EQ(record["scoreList"].size(), 3u) << record.dump();
        std::vector<std::tuple<std::string, int, int, std::string>> groups, steps;
        for (const auto& group : record["scoreList"]) {
            groups.emplace_back(group["title"], group["score"], group["maxScore"], group["evaluation"]);
            for (const auto& step : group["scoreItemList"])
                steps.emplace_back(step["title"], step["score"], step["maxScore"], step["evaluation"]);
        }
        using Row = std::tuple<std::string, int, int, std::string>;
        EXPECT_EQ(groups, (std::vector<Row>{{"Preparation", 10, 15, "一般"}, {"Infusion", 10, 10, "优秀"}, {"Quiz", 0, 5, "一般"}}));
        // The record is logged as it would be sent, compacted: spaces inside texts are gone too.
        EXPECT_EQ(steps, (std::vector<Row>{{"Washhands", 5, 5, "优秀"},
                                           {"Checktheorder", 5, 5, "优秀"},
                                           {"Askaboutallergies", 0, 5, "一般"},
                                           {"Placethetourniquetandthecannula", 5, 5, "优秀"},
                                           {"Setthedriprate", 5, 5, "优秀"},
                                           {"Whatisausualadultdriprate?", 0, 5, "一般"}}));
    }
}

// Host mode into an empty cache, then again from the cache: the second run asks the content
// server for the versions only and downloads no package file.
TEST_F(PlayerRun, ASecondHostRunPlaysFromTheCacheDownloadingNothing)
{
    const fs::path bareBuiltin = dir / "builtin";
    fs::copy(fs::path(QEL_PLAYER).parent_path() / "builtin", bareBuiltin, fs::copy_options::recursive);
    fs::remove_all(bareBuiltin / "Packages");
    qel::assets::testing::NginxServer content(fs::path(QEL_BINARY_DIR) / "samples" / "server");
    const fs::path data = dir / "data";
    for (const int run : {1, 2}) {
        SCOPED_TRACE(run);
        const std::string accessBefore = content.AccessLog();
        auto result = RunPlayer("--fixed-step --play-mode Host --package-path " + content.Url() + " --builtin-dir " +
                                    bareBuiltin.string() + " --data-dir " + data.string(),
                                dir / "err.txt");
        EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
        EXPECT_EQ(result.out, NormalEndLine);
        EXPECT_NE(ReadFile(data / "output_log.txt").find("sample: Start"), std::string::npos);
        std::vector<std::string> fetched;
        std::istringstream lines(content.AccessLog().substr(accessBefore.size()));
        for (std::string line; std::getline(lines, line);)
            if (line.find("GET ") != std::string::npos && line.find(".version ") == std::string::npos)
                fetched.push_back(line);
        EXPECT_EQ(fetched.empty(), run == 2) << content.AccessLog();
    }
}

// The limits of a run that does not reach the session's end have a status of their own.
TEST_F(PlayerRun, ARunStoppedBeforeTheSessionEndedHasItsOwnStatus)
{
    const std::string data = (dir / "data").string();
    EXPECT_EQ(RunPlayer("--fixed-step --frames 1 --data-dir " + data, dir / "err.txt").status, 8);
    const auto started = std::chrono::steady_clock::now();
    auto result = RunPlayer("--message /dev/null --timeout 0.5 --data-dir " + data, dir / "err.txt");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(result.status, 8);
    EXPECT_LT(seconds, 30.0); // ended by the time-out, not by a hang
    EXPECT_NE(ReadFile(dir / "data" / "output_log.txt").find("Stopped at the time-out of 0.5 s"), std::string::npos);
    // A run that ends its session first is not cut short.
    EXPECT_EQ(RunPlayer("--fixed-step --frames 100000 --timeout 600 --data-dir " + data, dir / "err.txt").status, 0);
}

// A profiled run plays like any other and writes its figures: the learner's whole case, and a
// run on an empty launch message, which starts no content (no Main:Start()), stopped at its
// second frame (too few frames for a middle half).
TEST_F(PlayerRun, AProfiledRunWritesItsFigures)
{
    const std::string learner = (fs::path(QEL_SOURCE_DIR) / "samples" / "learner.jsonl").string();
    const fs::path profile = dir / "profile.json";
    const std::string data = " --data-dir " + (dir / "data").string();
    auto result = RunPlayer("--fixed-step --input " + learner + " --report " + (dir / "report.json").string() +
                                " --profile " + profile.string() + data,
                            dir / "err.txt");
    EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(result.out, NormalEndLine);
    const auto figures = nlohmann::json::parse(ReadFile(profile));
    const int frames = figures["frames"];
    EXPECT_EQ(frames, nlohmann::json::parse(ReadFile(dir / "report.json"))["frames"]);
    const double startup = figures["startup_ms"];
    EXPECT_GT(startup, figures["loader_ms"].get<double>());
    EXPECT_LT(startup, figures["wall_ms"].get<double>());
    EXPECT_GT(figures["cpu_ms"].get<double>(), 0);
    const auto& middle = figures["frame_cpu_middle_half"];
    EXPECT_EQ(middle["frames"], frames - 2 * (frames / 4));
    EXPECT_LE(middle["median_ms"].get<double>(), middle["p95_ms"].get<double>());
    EXPECT_GT(figures["peak_rss_kb"].get<long>(), 1000);

    EXPECT_EQ(RunPlayer("--message /dev/null --fixed-step --frames 2 --profile " + profile.string() + data, dir / "err.txt").status,
              8);
    const auto early = nlohmann::json::parse(ReadFile(profile));
    EXPECT_EQ(early["frames"], 2);
    EXPECT_TRUE(early["startup_ms"].is_null()) << early.dump();
    EXPECT_TRUE(early["frame_cpu_middle_half"].is_null()) << early.dump();
}

class PlayerTestRun : public PlayerRun {
protected:
    // The sample case played with an input script; the reports go to report.json and junit.xml.
    RunResult RunChecks(const fs::path& script, const std::string& more = "")
    {
        return RunPlayer("--fixed-step --input " + script.string() + " --report " + (dir / "report.json").string() +
                             " --junit " + (dir / "junit.xml").string() + " --data-dir " + (dir / "data").string() +
                             more,
                         dir / "err.txt");
    }
    nlohmann::json Report() { return nlohmann::json::parse(ReadFile(dir / "report.json")); }

    const fs::path sampleScript = fs::path(QEL_SOURCE_DIR) / "samples" / "input" / "MT0001.jsonl";
};

TEST_F(PlayerTestRun, TheSampleChecksPassAndAWrongOneFailsWithExpectedAndActual)
{
    auto passed = RunChecks(sampleScript);
    EXPECT_EQ(passed.status, 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(passed.out, NormalEndLine);
    auto report = Report();
    EXPECT_EQ(report["passed"], true) << report.dump(2);
    EXPECT_EQ(report["checks"].size(), 4u);
    EXPECT_EQ(report["session_end"], nlohmann::json::parse(NormalEndLine));
    EXPECT_NE(ReadFile(dir / "junit.xml").find("failures=\"0\""), std::string::npos);

    fs::copy_file(sampleScript, dir / "wrong.jsonl");
    std::ofstream(dir / "wrong.jsonl", std::ios::app)
        << R"({"frame": 4, "assert": "text", "path": "Canvas/FixedLayer/MainPanel/Title", "equals": "Intravenous infusion"})"
        << "\n";
    auto failed = RunChecks(dir / "wrong.jsonl");
    EXPECT_EQ(failed.status, 9) << ReadFile(dir / "err.txt");
    EXPECT_EQ(failed.out, NormalEndLine); // the host's channel is untouched
    report = Report();
    EXPECT_EQ(report["passed"], false);
    ASSERT_EQ(report["checks"].size(), 5u);
    const auto& wrong = report["checks"][4];
    EXPECT_EQ(wrong["line"], 5);
    EXPECT_EQ(wrong["passed"], false);
    EXPECT_EQ(wrong["expected"], "Intravenous infusion");
    EXPECT_EQ(wrong["actual"], "静脉输液"); // the English title shows only after the language switch
    const std::string junit = ReadFile(dir / "junit.xml");
    EXPECT_NE(junit.find("failures=\"1\""), std::string::npos) << junit;
    EXPECT_NE(junit.find("line 5: text Canvas/FixedLayer/MainPanel/Title equals &quot;Intravenous infusion&quot;: "
                         "expected &quot;Intravenous infusion&quot;, actual &quot;静脉输液&quot;"),
              std::string::npos)
        << junit;
}

TEST_F(PlayerTestRun, AScriptErrorInACopyOfTheSampleIsReportedWithItsTraceback)
{
    const fs::path source = dir / "source";
    fs::copy(fs::path(QEL_BINARY_DIR) / "samples" / "source", source, fs::copy_options::recursive);
    const fs::path main = source / "Assets" / "ART" / "LuaSrcipt" / "Main.lua";
    std::string lua = ReadFile(main);
    const std::string shown = "    print(\"sample: MainPanel shown\")\n";
    ASSERT_NE(lua.find(shown), std::string::npos);
    const auto at = lua.find(shown);
    const auto line = std::to_string(std::count(lua.begin(), lua.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 3);
    lua.replace(at, shown.size(), shown + "    local chart = nil\n    print(chart.pulse)\n");
    std::ofstream(main, std::ios::trunc) << lua;
    auto result = RunPlayer("--fixed-step --frames 30 --play-mode EditorSimulate --content-dir " + source.string() +
                                " --report " + (dir / "report.json").string() + " --junit " + (dir / "junit.xml").string() +
                                " --data-dir " + (dir / "data").string(),
                            dir / "err.txt");
    EXPECT_EQ(result.status, 9) << ReadFile(dir / "err.txt");
    const auto report = Report();
    ASSERT_EQ(report["script_errors"].size(), 1u) << report.dump(2);
    const std::string error = report["script_errors"][0];
    EXPECT_NE(error.find("Main.lua:" + line + ": attempt to index a nil value (local 'chart')"), std::string::npos) << error;
    EXPECT_NE(error.find("stack traceback:\n\tMain.lua:" + line + ":"), std::string::npos) << error;
    EXPECT_EQ(report["session_end"], nullptr);
    // The JUnit file fails its script-error case with the same message and traceback.
    const std::string junit = ReadFile(dir / "junit.xml");
    EXPECT_NE(junit.find("<failure message=\"1 script errors logged\">"), std::string::npos) << junit;
    EXPECT_NE(junit.find("Main.lua:" + line + ": attempt to index a nil value (local &apos;chart&apos;)"), std::string::npos)
        << junit;
    EXPECT_NE(junit.find("stack traceback:\n\tMain.lua:" + line + ":"), std::string::npos) << junit;
}

TEST_F(PlayerTestRun, FailFastStopsAtTheFirstFailedCheck)
{
    std::ofstream(dir / "early.jsonl") << R"({"frame": 1, "assert": "lua", "expr": "Main ~= nil"})" << "\n"
                                       << R"({"frame": 3, "assert": "active", "path": "Canvas", "equals": true})" << "\n";
    auto result = RunChecks(dir / "early.jsonl", " --fail-fast");
    EXPECT_EQ(result.status, 9);
    EXPECT_EQ(result.out, ""); // stopped before the session ended
    const auto report = Report();
    ASSERT_EQ(report["checks"].size(), 2u);
    EXPECT_EQ(report["checks"][0]["actual"]["error"], "no Lua environment is running");
    EXPECT_EQ(report["checks"][1]["note"], "never checked: the run ended at frame 1");
}

TEST_F(PlayerRun, TheObjectTreeOfAFrameIsWrittenToTheDataFolder)
{
    const fs::path data = dir / "data";
    auto result = RunPlayer("--fixed-step --dump-tree 3 --data-dir " + data.string(), dir / "err.txt");
    EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt");
    const auto tree = nlohmann::json::parse(ReadFile(data / "tree-3.json"));
    EXPECT_EQ(tree["frame"], 3);
    const std::string text = tree.dump();
    EXPECT_NE(text.find(R"("path":"Canvas/FixedLayer/MainPanel/Title","rect":)"), std::string::npos) << text.substr(0, 3000);
    EXPECT_NE(text.find(R"("text":"静脉输液")"), std::string::npos);
    // A frame the run never reaches writes nothing and says so.
    auto late = RunPlayer("--fixed-step --dump-tree 5000 --data-dir " + data.string(), dir / "err.txt");
    EXPECT_EQ(late.status, 0);
    EXPECT_FALSE(fs::exists(data / "tree-5000.json"));
    EXPECT_NE(ReadFile(dir / "err.txt").find("--dump-tree 5000: no object tree written, the run ended at frame "),
              std::string::npos);
}

} // namespace
