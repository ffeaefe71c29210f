// One engine frame over 10,000 components with an every-frame hook, against a plain loop of
// virtual calls over the same components.
#include <vector>

#include "BenchRatio.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

using namespace qel::engine;

namespace {

constexpr int componentCount = 10000;

class Spinner : public Component {
    QEL_CLASS(Spinner, (Component), (), (), ())
    void Update() override { ++turns; }
    long turns = 0;
};

struct World {
    Runtime runtime{{.clock = ClockMode::FixedStep}};
    // Held as base-class pointers, so that the calls in VirtualCallLoop are dispatched virtually
    // instead of going straight to Spinner.
    std::vector<Component*> components;

    World()
    {
        for (int i = 0; i < componentCount; ++i)
            components.push_back(&GameObject::Create("Spinner").AddComponent<Spinner>());
        runtime.Frame(); // Start runs once
    }
};

void EngineFrame(benchmark::State& state)
{
    // Built ahead of the state loop, so that creating the 10,000 objects and running their first
    // frame stay out of the measured time.
    World world;
    for (auto _ : state)
        world.runtime.Frame();
}

void VirtualCallLoop(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        for (Component* c : world.components)
            c->Update();
        // Makes the compiler assume that memory is read here, so the increments of turns must be
        // stored in each iteration and cannot be merged across iterations.
        benchmark::ClobberMemory();
    }
}

BENCHMARK(EngineFrame);
BENCHMARK(VirtualCallLoop);

} // namespace

int main(int argc, char** argv)
{
    return qel::bench::RunWithRatio(argc, argv, "EngineFrame", "VirtualCallLoop", 2.0,
                                    "engine frame / plain virtual calls over 10,000 components");
}
