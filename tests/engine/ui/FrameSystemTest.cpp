/*
 * Runs a Runtime one frame at a time and compares a shared log, written by frame systems and by a
 * component through the trace pointer, with the expected order of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

using namespace qel::engine;

namespace {

std::vector<std::string>* trace = nullptr;

struct Traced : Component {
    QEL_CLASS(Traced, (Component), (), (), ())
    void Start() override { trace->push_back("Start"); }
    void Update() override { trace->push_back("Update"); }
};

// Input and UI events depend on this: frame systems run before Start and Update, by order.
TEST(FrameSystemTest, SystemsRunBeforeStartAndUpdateInOrder)
{
    std::vector<std::string> seen;
    trace = &seen;
    Runtime rt({.clock = ClockMode::FixedStep});
    GameObject::Create("Traced").AddComponent<Traced>();
    rt.AddFrameSystem(100, [&] { seen.push_back("events"); });
    const auto input = rt.AddFrameSystem(0, [&] { seen.push_back("input"); });
    // Equal orders keep the order of adding.
    rt.AddFrameSystem(100, [&] { seen.push_back("events 2"); });
    rt.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "events", "events 2", "Start", "Update"}));
    seen.clear();
    rt.RemoveFrameSystem(input);
    // A system that throws must not stop the frame: order 5 comes before both systems of order
    // 100, yet they and Update still run.
    rt.AddFrameSystem(5, [] { throw std::runtime_error("broken"); });
    rt.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"events", "events 2", "Update"}));
    trace = nullptr;
}

} // namespace
