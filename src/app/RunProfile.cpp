#include "app/RunProfile.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "script/LuaLoader.h"
#include "testing/WholeFile.h"

namespace qel {
namespace {

// The time the process had been running or waiting to run when the player's first code ran:
// the kernel's exec and the dynamic loader mapping and relocating the libraries. Read from the
// scheduler's counters (nanoseconds) with plain system calls, as the C++ library is not yet
// set up; nothing when they cannot be read.
std::optional<RunProfile::Clock::duration> TimeBeforeFirstCode()
{
    char text[96] = {};
    const int fd = ::open("/proc/self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    // "<on-CPU ns> <run-queue ns> <time slices>"
    std::int64_t fields[2] = {};
    const char* c = text;
    for (std::int64_t& field : fields) {
        if (n <= 0 || *c < '0' || *c > '9')
            return std::nullopt;
        for (; *c >= '0' && *c <= '9'; ++c)
            field = field * 10 + (*c - '0');
        if (*c == ' ')
            ++c;
    }
    return std::chrono::nanoseconds(fields[0] + fields[1]);
}

std::optional<RunProfile::Clock::duration> beforeFirstCode;
RunProfile::Clock::time_point processStart;

// Run from the executable's pre-initialisation array: after the dynamic loader, before the
// libraries' initialisers and the player's static objects.
void ReadProcessStart(int, char**, char**)
{
    const auto now = RunProfile::Clock::now();
    beforeFirstCode = TimeBeforeFirstCode();
    processStart = now - beforeFirstCode.value_or(RunProfile::Clock::duration::zero());
}
[[gnu::used, gnu::section(".preinit_array")]] void (*const readProcessStart)(int, char**, char**) = ReadProcessStart;

double MsSince(RunProfile::Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(RunProfile::Clock::now() - t).count();
}

double Ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// The value at rank ceil(p * n) of sorted values.
double NearestRank(const std::vector<double>& sorted, double p)
{
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

} // namespace

RunProfile::Clock::time_point RunProfile::ProcessStart()
{
    return processStart;
}

RunProfile::RunProfile()
{
    LuaLoader::OnMainStart = [this] { MarkMainStart(); };
}

RunProfile::~RunProfile()
{
    LuaLoader::OnMainStart = nullptr;
}

void RunProfile::MarkMainStart()
{
    if (!mainStartMs_)
        mainStartMs_ = MsSince(processStart);
}

double RunProfile::ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::optional<RunProfile::Spread> RunProfile::MiddleHalf(std::vector<double> frameMs)
{
    const std::size_t quarter = frameMs.size() / 4;
    if (quarter == 0)
        return std::nullopt;
    std::vector<double> middle(frameMs.begin() + static_cast<std::ptrdiff_t>(quarter),
                               frameMs.end() - static_cast<std::ptrdiff_t>(quarter));
    std::sort(middle.begin(), middle.end());
    return Spread{NearestRank(middle, 0.5), NearestRank(middle, 0.95), middle.size()};
}

nlohmann::json RunProfile::Json() const
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    nlohmann::json frameCpu = nullptr;
    if (const auto spread = MiddleHalf(frameCpuMs_))
        frameCpu = {{"median_ms", spread->median}, {"p95_ms", spread->p95}, {"frames", spread->frames}};
    return {
        {"startup_ms", mainStartMs_ ? nlohmann::json(*mainStartMs_) : nlohmann::json(nullptr)},
        {"frames", frameCpuMs_.size()},
        {"wall_ms", MsSince(processStart)},
        {"loader_ms", beforeFirstCode ? nlohmann::json(std::chrono::duration<double, std::milli>(*beforeFirstCode).count())
                                      : nlohmann::json(nullptr)},
        {"cpu_ms", Ms(usage.ru_utime) + Ms(usage.ru_stime)},
        {"frame_cpu_middle_half", std::move(frameCpu)},
        {"peak_rss_kb", usage.ru_maxrss},
    };
}

void RunProfile::Write(const std::filesystem::path& file) const
{
    testing::WriteWholeFile(file, Json().dump(2) + "\n", "profile");
}

} // namespace qel
