// A component whose handler methods write to a journal, and names unique to the running test:
// the bus lives for the whole process, so each test raises its own names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "session/SessionState.h"

namespace qel::test {

inline std::vector<std::string> journal;

class Recorder : public engine::Component {
    QEL_CLASS(Recorder, (engine::Component), (), (), ())

    std::string tag;
    // Runs inside Hit, after the journal entry; it may replace or clear itself.
    std::function<void()> onHit;

    void Hit()
    {
        journal.push_back(tag);
        if (auto action = onHit)
            action();
    }
    void HitFloat(float value) { journal.push_back(fmt::format("{}({})", tag, value)); }
    void HitFloatText(float value, const std::string& text) { journal.push_back(fmt::format("{}({},{})", tag, value, text)); }
    void HitText(std::string text) { journal.push_back(fmt::format("{}({})", tag, text)); }
    void HitInt(int value) { journal.push_back(fmt::format("{}({})", tag, value)); }
    void HitThree(int a, const std::string& b, bool c) { journal.push_back(fmt::format("{}({},{},{})", tag, a, b, c)); }
};

inline std::string UniqueName(std::string_view suffix = "")
{
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fmt::format("{}.{}{}", info->test_suite_name(), info->name(), suffix);
}

inline std::string Joined()
{
    return fmt::format("{}", fmt::join(journal, " "));
}

// A fresh runtime, a journal, an event name no other test uses, and recorders by tag.
class DispatchFixture : public ::testing::Test {
protected:
    DispatchFixture()
    {
        SessionState::Reset();
        journal.clear();
    }
    ~DispatchFixture() override { SessionState::Reset(); }

    Recorder& Make(std::string tag)
    {
        auto& recorder = engine::GameObject::Create(tag).AddComponent<Recorder>();
        recorder.tag = std::move(tag);
        return recorder;
    }

    engine::Runtime rt{{.clock = engine::ClockMode::FixedStep}};
    const std::string name = UniqueName();
};

} // namespace qel::test
