// The end of a session: the runtime destroys every object a script made. Two figures: the end
// of 100,000 objects against their creation (the same objects, the same run; creation takes
// about 0.3 us an object on a quiet machine, so 4 keeps the end well inside its 250 ms budget, and
// quadratic destruction gives tens), and the time per object at 100,000
// against that at 10,000, which stays near 1 when destruction is linear (a larger heap costs
// some; quadratic destruction gives 10).
#include <chrono>
#include <memory>
#include <optional>

#include "BenchRatio.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

using namespace qel::engine;

namespace {

void MakeObjects(int count)
{
    for (int i = 0; i < count; ++i)
        GameObject::Create("Made");
}

// Times the creation (or else the end) of a session of count objects, per object.
void Session(benchmark::State& state, int count, bool timeTheEnd)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::optional<Runtime> runtime(std::in_place, RuntimeOptions{.clock = ClockMode::FixedStep});
        MakeObjects(count);
        auto made = std::chrono::steady_clock::now();
        runtime.reset();
        auto ended = std::chrono::steady_clock::now();
        const auto took = timeTheEnd ? ended - made : made - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count() / count);
    }
}

void Create100k(benchmark::State& state) { Session(state, 100000, false); }
void End100k(benchmark::State& state) { Session(state, 100000, true); }
void End10k(benchmark::State& state) { Session(state, 10000, true); }

BENCHMARK(Create100k)->UseManualTime()->Iterations(3);
BENCHMARK(End100k)->UseManualTime()->Iterations(3);
BENCHMARK(End10k)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return qel::bench::RunWithRatios(
        argc, argv,
        {{"End100k", "Create100k", 4.0, "end of a session / its creation, per object at 100,000 objects"},
         {"End100k", "End10k", 3.0, "end of a session per object, 100,000 objects / 10,000"}});
}
