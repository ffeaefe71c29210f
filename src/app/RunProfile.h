// The figures of one player run (--profile): the time from the process's start to the call of
// Main:Start(), each frame's CPU time, the run's wall and CPU time and its peak memory, written
// as JSON when the run ends. Measuring costs two thread-clock reads per frame, so a profiled run
// plays like any other. One at a time: while it lives, it is told of the call of Main:Start().
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class RunProfile {
public:
    using Clock = std::chrono::steady_clock;

    // When the process started: the clock at the player's first code (before any library's or
    // the player's static set-up) less the time the process had been on or waiting for a CPU by
    // then, the exec and the dynamic loader.
    static Clock::time_point ProcessStart();

    RunProfile();
    ~RunProfile();
    RunProfile(const RunProfile&) = delete;
    RunProfile& operator=(const RunProfile&) = delete;

    // Times the start-up to here; later calls change nothing.
    void MarkMainStart();
    // Runs one frame and keeps the CPU time it took on this thread.
    template <class Frame>
    void TimeFrame(Frame&& frame)
    {
        const double begin = ThreadCpuMs();
        std::forward<Frame>(frame)();
        frameCpuMs_.push_back(ThreadCpuMs() - begin);
    }

    // The figures so far, the wall and CPU time and the peak memory read now.
    [[nodiscard]] nlohmann::json Json() const;
    // Throws std::runtime_error naming the file when it cannot be written.
    void Write(const std::filesystem::path& file) const;

    // The median and the 95th percentile (nearest rank) of the middle half of a run's frames, the
    // first and last quarter (start-up, loading, the end) left out; nothing below four frames.
    struct Spread {
        double median = 0;
        double p95 = 0;
        std::size_t frames = 0;
    };
    [[nodiscard]] static std::optional<Spread> MiddleHalf(std::vector<double> frameMs);

private:
    static double ThreadCpuMs();

    std::optional<double> mainStartMs_;
    std::vector<double> frameCpuMs_;
};

} // namespace qel
