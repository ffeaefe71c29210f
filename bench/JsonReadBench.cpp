// Reading outside JSON must take time linear in its size: one ratio compares the time per member
// of an object of 100,000 members with that of one of 10,000 (a lookup or a copy per member
// would make it about ten).
#include <string>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "launch/BoundedJson.h"

namespace {

std::string Members(int count)
{
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += (i ? ",\"member" : "\"member") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

// Ten objects of 10,000 members: the same number of members as one of 100,000.
void ReadTenSmall(benchmark::State& state)
{
    const std::string text = Members(10000);
    for (auto _ : state)
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(qel::BoundedJson::Parse(text, {.maxBytes = text.size(), .maxDepth = 4}));
}

void ReadOneLarge(benchmark::State& state)
{
    const std::string text = Members(100000);
    for (auto _ : state) {
        auto value = qel::BoundedJson::Parse(text, {.maxBytes = text.size(), .maxDepth = 4});
        if (value.size() != 100000)
            state.SkipWithError("members were lost");
        benchmark::DoNotOptimize(value);
    }
}

BENCHMARK(ReadOneLarge)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(ReadTenSmall)->Unit(benchmark::kMillisecond)->MinTime(0.3);

} // namespace

int main(int argc, char** argv)
{
    return qel::bench::RunWithRatio(argc, argv, "ReadOneLarge", "ReadTenSmall", 3.0,
                                    "one object of 100,000 members / ten of 10,000");
}
