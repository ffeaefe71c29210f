// The package downloader against the curl command line, both fetching the same files from one
// nginx on loopback with 10 transfers in flight: 1,000 files of 10 KB and 50 files of 4 MB. The
// files are generated once; each repetition starts from an empty output folder. Reports the
// ratio of wall times (downloader / curl) per set, with frames run back to back (within 1.2) and,
// for the small files, with the real-time frame loop paced at 60 frames a second as in a normal
// run (within 1.5); exits non-zero when a ratio is above its limit.
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "../tests/assets/NginxServer.h"
#include "BenchRatio.h"
#include "assets/PackageDownloader.h"
#include "assets/Sha256.h"
#include "engine/Runtime.h"

namespace {

namespace fs = std::filesystem;
using qel::assets::BundleInfo;
using Clock = std::chrono::steady_clock;

constexpr int InFlight = 10;

struct FileSet {
    std::string name;  // the server's folder
    std::vector<BundleInfo> files;
    fs::path curlList; // url/output pairs for curl -K
};

// The generated files, the server over them, and the runtime that carries the downloader.
struct Fixture {
    Fixture() : home(fs::temp_directory_path() / ("qel-download-bench-" + std::to_string(std::random_device{}())))
    {
        sets.push_back(Generate("small", 1000, 10 * 1024));
        sets.push_back(Generate("large", 50, 4 * 1024 * 1024));
        nginx = std::make_unique<qel::assets::testing::NginxServer>(home / "server");
        for (auto& set : sets)
            set.curlList = WriteCurlList(set);
    }
    ~Fixture()
    {
        nginx.reset();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    FileSet Generate(const std::string& name, int count, std::size_t size) const
    {
        FileSet set{name, {}, {}};
        fs::create_directories(home / "server" / name);
        std::mt19937_64 random(static_cast<std::uint64_t>(count));
        std::string bytes(size, '\0');
        for (int i = 0; i < count; ++i) {
            for (std::size_t at = 0; at + 8 <= size; at += 8) {
                const std::uint64_t word = random();
                std::memcpy(bytes.data() + at, &word, 8);
            }
            const std::string file = name + "-" + std::to_string(i) + ".bin";
            std::ofstream(home / "server" / name / file, std::ios::binary) << bytes;
            set.files.push_back({file, size, qel::assets::Sha256::Of(bytes)});
        }
        return set;
    }

    fs::path WriteCurlList(const FileSet& set) const
    {
        const fs::path list = home / (set.name + ".curl");
        std::ofstream out(list);
        for (const auto& file : set.files)
            out << "url = \"" << nginx->Url("/" + set.name + "/" + file.name) << "\"\n"
                << "output = \"" << (Output(set) / file.name).string() << "\"\n";
        return list;
    }

    fs::path Output(const FileSet& set) const { return home / "out" / set.name; }

    // An empty output folder for the next run, with the writes of earlier runs on disk so that
    // their write-back does not land in this run's time.
    fs::path FreshOutput(const FileSet& set) const
    {
        fs::remove_all(Output(set));
        fs::create_directories(Output(set));
        ::sync();
        return Output(set);
    }

    fs::path home;
    std::vector<FileSet> sets;
    std::unique_ptr<qel::assets::testing::NginxServer> nginx;
    qel::engine::Runtime runtime{{.clock = qel::engine::ClockMode::FixedStep}};
    qel::engine::Runtime paced{{.clock = qel::engine::ClockMode::RealTime, .targetFrameRate = 60}};
};

Fixture* fixture = nullptr;

double Download(const FileSet& set, qel::engine::Runtime& runtime)
{
    qel::assets::DownloadPlan plan{fixture->FreshOutput(set), {fixture->nginx->Url("/" + set.name)}, set.files,
                                   InFlight, 3, 60};
    qel::assets::PackageDownloader downloader(std::move(plan));
    const auto start = Clock::now();
    downloader.BeginDownload();
    while (!downloader.IsDone())
        runtime.Frame();
    const std::chrono::duration<double> took = Clock::now() - start;
    if (!downloader.Succeeded())
        throw std::runtime_error("download_bench: the downloader failed on the " + set.name + " set");
    return took.count();
}

// Frames back to back: the figure is the downloader's, not the frame rate's.
double DownloaderSeconds(const FileSet& set)
{
    return Download(set, fixture->runtime);
}

// Frames at 60 a second: the file work must not wait for them.
double DownloaderAt60FpsSeconds(const FileSet& set)
{
    return Download(set, fixture->paced);
}

double CurlSeconds(const FileSet& set)
{
    fixture->FreshOutput(set);
    const std::string list = set.curlList.string();
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("download_bench: cannot fork");
    if (pid == 0) {
        ::execlp("curl", "curl", "--silent", "--show-error", "--no-progress-meter", "--fail", "--parallel", "--parallel-max",
                 std::to_string(InFlight).c_str(), "-K", list.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = Clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("download_bench: curl failed on the " + set.name + " set (status " +
                                 std::to_string(WEXITSTATUS(status)) + ")");
    for (const auto& file : set.files)
        if (fs::file_size(fixture->Output(set) / file.name) != file.size)
            throw std::runtime_error("download_bench: curl left " + file.name + " short");
    return took.count();
}

void Register(const std::string& name, double (*run)(const FileSet&), std::size_t set)
{
    benchmark::RegisterBenchmark(name.c_str(), [run, set](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(run(fixture->sets[set]));
    })->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        Fixture shared;
        fixture = &shared;
        Register("downloader_small", DownloaderSeconds, 0);
        Register("curl_small", CurlSeconds, 0);
        Register("downloader_small_60fps", DownloaderAt60FpsSeconds, 0);
        Register("downloader_large", DownloaderSeconds, 1);
        Register("curl_large", CurlSeconds, 1);
        return qel::bench::RunWithRatios(argc, argv,
                                         {{"downloader_small", "curl_small", 1.2, "downloader / curl, 1,000 x 10 KB"},
                                          {"downloader_small_60fps", "curl_small", 1.5,
                                          "downloader at 60 fps / curl, 1,000 x 10 KB"},
                                         {"downloader_large", "curl_large", 1.2, "downloader / curl, 50 x 4 MB"}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
