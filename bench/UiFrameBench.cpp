// Engine frames over a canvas full of graphics, against a plain loop that visits the same
// objects once: with the pointer still (nothing to cast), with the pointer moving every frame
// (one cast a frame), and 1,000 graphics in chains 100 deep against 1,000 side by side, the
// pointer moving (depth must not multiply the cost). The visit loop takes about 40 us here, so the
// limits of 12 and 50 stand for the frame budgets of 0.5 ms idle and 2 ms with the pointer moving.
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputSource.h"
#include "engine/ui/Screen.h"

using namespace qel::engine;

namespace {

// Moves the pointer by one pixel each frame, or leaves it where it is.
class Pointer final : public InputSource {
public:
    explicit Pointer(bool moving) : moving_(moving) {}
    void Sample(InputState& state) override
    {
        if (moving_)
            state.mousePosition.x = state.mousePosition.x >= 1900 ? 20 : state.mousePosition.x + 1;
        state.mousePosition.y = 540;
    }

private:
    bool moving_;
};

// An overlay canvas with count graphics of 16 x 16 pixels laid out over the screen, in chains
// of chainLength (each the child of the one before, a pixel further right).
struct UiWorld {
    Runtime runtime{{.clock = ClockMode::FixedStep}};
    std::vector<Graphic*> graphics;

    UiWorld(int count, int chainLength, bool moving)
    {
        Screen::SetSize(1920, 1080);
        Input::Install(runtime, std::make_unique<Pointer>(moving));
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<GraphicRaycaster>();
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        GameObject* parent = &canvas;
        for (int i = 0; i < count; ++i) {
            const bool chainStart = i % chainLength == 0;
            if (chainStart)
                parent = &canvas;
            auto object = std::make_unique<GameObject>("Graphic");
            auto& rect = object->AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = chainStart ? Vector2(0) : Vector2(0.5f);
            rect.sizeDelta = {16, 16};
            rect.anchoredPosition = chainStart ? Vector2(static_cast<float>(i % 100) * 19 + 8,
                                                         static_cast<float>(i / 100 % 56) * 19 + 8)
                                               : Vector2(1, 0);
            graphics.push_back(&object->AddComponent<Image>());
            parent = &parent->AddChild(std::move(object));
        }
        runtime.Frame(); // Start runs once, the graphics are listed
        runtime.Frame();
    }
};

void Frames(benchmark::State& state, int count, int chainLength, bool moving)
{
    UiWorld world(count, chainLength, moving);
    for (auto _ : state)
        world.runtime.Frame();
}

void IdleCanvas10k(benchmark::State& state) { Frames(state, 10000, 1, false); }
void MovingPointer10k(benchmark::State& state) { Frames(state, 10000, 1, true); }
void Chains1kDeep100(benchmark::State& state) { Frames(state, 1000, 100, true); }
void Flat1k(benchmark::State& state) { Frames(state, 1000, 1, true); }

// The least a frame could do with 10,000 graphics: look at each one's transform once.
void VisitLoop10k(benchmark::State& state)
{
    UiWorld world(10000, 1, false);
    for (auto _ : state) {
        float sum = 0;
        for (Graphic* graphic : world.graphics)
            sum += graphic->get_transform().localPosition.z;
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(IdleCanvas10k);
BENCHMARK(MovingPointer10k);
BENCHMARK(Chains1kDeep100);
BENCHMARK(Flat1k);
BENCHMARK(VisitLoop10k);

} // namespace

int main(int argc, char** argv)
{
    return qel::bench::RunWithRatios(
        argc, argv,
        {{"IdleCanvas10k", "VisitLoop10k", 12.0, "idle frame, 10,000 graphics / one visit of each"},
         {"MovingPointer10k", "VisitLoop10k", 50.0, "frame with the pointer moving, 10,000 graphics / one visit of each"},
         {"Chains1kDeep100", "Flat1k", 1.5, "pointer moving, 1,000 graphics in chains 100 deep / side by side"}});
}
