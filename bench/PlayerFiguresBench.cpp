// Plays the offline sample with its learner's input script (what ./build.sh run plays) under
// --fixed-step five times, each run writing its --profile, and prints the median of each figure.
// The figures with an aim of their own are checked against it: the start-up to Main:Start(), the
// steady frame's CPU time and the peak memory. Exits non-zero, naming the figure, when one is missed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 5;

struct Figure {
    const char* name;
    const char* unit;
    double aim; // the figure must stay under it; 0 for none
    std::vector<double> values;
};

// One run of the player, standard output and error kept in files of the run's folder; the profile.
nlohmann::json PlayOnce(const fs::path& folder, int run)
{
    const fs::path profile = folder / fmt::format("profile-{}.json", run);
    const fs::path err = folder / fmt::format("stderr-{}.txt", run);
    const std::string input = fs::path(QEL_SOURCE_DIR) / "samples" / "learner.jsonl";
    const std::string data = folder / "data";
    std::vector<std::string> args = {QEL_PLAYER, "--fixed-step", "--input", input, "--data-dir", data,
                                     "--profile", profile.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (folder / fmt::format("stdout-{}.txt", run)).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, QEL_PLAYER, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        throw std::runtime_error(fmt::format("cannot start {}: {}", QEL_PLAYER, std::strerror(spawned)));
    int raw = 0;
    if (waitpid(pid, &raw, 0) != pid)
        throw std::runtime_error(fmt::format("lost the player's run {}", run));
    // The figures are those of a case played to its normal end.
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0)
        throw std::runtime_error(fmt::format("run {} of the player did not end normally (status {}); see {}", run,
                                             WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.string()));
    std::ifstream in(profile);
    if (!in)
        throw std::runtime_error(fmt::format("run {} wrote no profile {}", run, profile.string()));
    return nlohmann::json::parse(in);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Measure(const fs::path& folder)
{
    Figure startup{"start-up to Main:Start(), offline sample", " ms", 100, {}};
    Figure loader{"of which before the player's first code (exec, dynamic loader)", " ms", 0, {}};
    Figure wall{"whole case under --fixed-step, wall time", " ms", 0, {}};
    Figure cpu{"whole case under --fixed-step, CPU time", " ms", 0, {}};
    Figure frames{"frames of the case", "", 0, {}};
    Figure frameMedian{"steady frame CPU time, median over the middle half of the frames", " ms", 0.1, {}};
    Figure frameP95{"steady frame CPU time, 95th percentile over the middle half", " ms", 0, {}};
    Figure rss{"peak resident memory", " MB", 50, {}};
    for (int run = 1; run <= Runs; ++run) {
        const nlohmann::json p = PlayOnce(folder, run);
        if (p["startup_ms"].is_null() || p["frame_cpu_middle_half"].is_null())
            throw std::runtime_error(fmt::format("run {} did not reach Main:Start() or ran too few frames: {}", run, p.dump()));
        startup.values.push_back(p["startup_ms"].get<double>());
        if (!p["loader_ms"].is_null()) // the scheduler's counters may not be readable
            loader.values.push_back(p["loader_ms"].get<double>());
        wall.values.push_back(p["wall_ms"].get<double>());
        cpu.values.push_back(p["cpu_ms"].get<double>());
        frames.values.push_back(p["frames"].get<double>());
        frameMedian.values.push_back(p["frame_cpu_middle_half"]["median_ms"].get<double>());
        frameP95.values.push_back(p["frame_cpu_middle_half"]["p95_ms"].get<double>());
        rss.values.push_back(p["peak_rss_kb"].get<double>() * 1024 / 1e6);
    }
    int status = 0;
    for (const Figure* f : {&startup, &loader, &wall, &cpu, &frames, &frameMedian, &frameP95, &rss}) {
        if (f->values.empty())
            continue;
        const double median = Median(f->values);
        std::string line = fmt::format("figure {}: {:.4g}{}", f->name, median, f->unit);
        if (f->aim > 0)
            line += fmt::format(" (aim under {:g}{})", f->aim, f->unit);
        std::printf("%s, median of %d runs\n", line.c_str(), Runs);
        if (f->aim > 0 && !(median < f->aim)) {
            std::fprintf(stderr, "aim missed: %s is %.4g%s, the aim is under %g%s\n", f->name, median, f->unit, f->aim,
                         f->unit);
            status = 1;
        }
    }
    return status;
}

} // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / fmt::format("qel-player-figures-{}", ::getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    int status = 1;
    try {
        status = Measure(folder);
        fs::remove_all(folder);
    } catch (const std::exception& e) {
        // The runs' output stays for a look.
        std::fprintf(stderr, "player figures: %s\n", e.what());
    }
    return status;
}
