// Runs the registered benchmarks and reports one figure: the time per iteration of a measured
// benchmark divided by that of its baseline, both from the same run. Each takes its best of the
// repetitions, so that a burst of load on the machine does not decide the figure. Exits non-zero
// when the ratio is above its limit.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace qel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            double t = run.GetAdjustedRealTime();
            auto [it, added] = perIteration.emplace(run.run_name.function_name, t);
            if (!added && t < it->second)
                it->second = t;
        }
    }
    std::map<std::string, double> perIteration;
};

inline int RunWithRatio(int argc, char** argv, const std::string& measured, const std::string& baseline,
                        double limit, const char* what)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto m = reporter.perIteration.find(measured);
    auto b = reporter.perIteration.find(baseline);
    if (m == reporter.perIteration.end() || b == reporter.perIteration.end() || b->second <= 0) {
        std::fprintf(stderr, "ratio: %s or %s did not run\n", measured.c_str(), baseline.c_str());
        return 1;
    }
    double ratio = m->second / b->second;
    std::printf("ratio %s: %.3f (limit %.2f)\n", what, ratio, limit);
    return ratio <= limit ? 0 : 1;
}

} // namespace qel::bench
