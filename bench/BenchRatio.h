// Runs the registered benchmarks and reports one figure: the time per iteration of a measured
// benchmark divided by that of its baseline, both from the same run. Each takes its best of the
// repetitions, so that a burst of load on the machine does not decide the figure. Exits non-zero
// when the ratio is above its limit.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace qel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred)
                continue;
            double t = run.GetAdjustedRealTime();
            auto [it, added] = perIteration.emplace(run.run_name.function_name, t);
            if (!added && t < it->second)
                it->second = t;
        }
    }
    std::map<std::string, double> perIteration;
};

// One figure to check: measured / baseline must not be above limit.
struct RatioCheck {
    std::string measured;
    std::string baseline;
    double limit;
    const char* what;
};

// Runs the benchmarks once and prints every ratio; non-zero when one is missing or over its limit.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioCheck>& checks)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int status = 0;
    for (const RatioCheck& check : checks) {
        auto m = reporter.perIteration.find(check.measured);
        auto b = reporter.perIteration.find(check.baseline);
        if (m == reporter.perIteration.end() || b == reporter.perIteration.end() || b->second <= 0) {
            std::fprintf(stderr, "ratio: %s or %s did not run\n", check.measured.c_str(), check.baseline.c_str());
            status = 1;
            continue;
        }
        double ratio = m->second / b->second;
        std::printf("ratio %s: %.3f (limit %.2f)\n", check.what, ratio, check.limit);
        if (ratio > check.limit)
            status = 1;
    }
    return status;
}

inline int RunWithRatio(int argc, char** argv, const std::string& measured, const std::string& baseline,
                        double limit, const char* what)
{
    return RunWithRatios(argc, argv, {{measured, baseline, limit, what}});
}

} // namespace qel::bench
