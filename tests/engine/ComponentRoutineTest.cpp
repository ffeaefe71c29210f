// Routines and tasks as components use them, driven by the real frame loop. Coroutine lambdas
// take what they use as parameters: a temporary closure would die before its coroutine.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"
#include "engine/TaskCompletionSource.h"
#include "engine/Time.h"

using namespace qel::engine;

namespace {

class Host : public Component {
    QEL_CLASS(Host, (Component), (), (), ())
};

struct Fixture : testing::Test {
    Runtime rt{{.clock = ClockMode::FixedStep, .targetFrameRate = 60}};
    Host& host = GameObject::Create("Host").AddComponent<Host>();
};

using RoutineFrames = Fixture;

TEST_F(RoutineFrames, TwoSecondWaitResumesOnTheFirstFrameAtOrAfterTwoSeconds)
{
    std::int64_t resumedAt = -1;
    host.StartRoutine([](std::int64_t& at) -> Routine {
        co_await WaitSeconds(2);
        at = Time::get_frameCount();
    }(resumedAt));
    rt.Run(119);
    EXPECT_EQ(resumedAt, -1);
    rt.Frame();
    EXPECT_EQ(resumedAt, 120);
    EXPECT_GE(Time::get_time(), 2.0 - 1e-9);
}

TEST_F(RoutineFrames, StoppingByNameStopsOnlyThatRoutine)
{
    int a = 0, b = 0;
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    host.StartRoutine("a", counter(a));
    host.StartRoutine("b", counter(b));
    rt.Frame();
    host.StopRoutine("a");
    rt.Run(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
}

TEST_F(RoutineFrames, DeactivatingOrDestroyingTheObjectStopsItsRoutinesButDisablingDoesNot)
{
    int n = 0;
    auto counter = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    host.StartRoutine(counter());
    host.set_enabled(false);
    rt.Frame();
    EXPECT_EQ(n, 2);
    host.get_gameObject().SetActive(false);
    rt.Run(3);
    EXPECT_EQ(n, 2);

    host.get_gameObject().SetActive(true);
    host.StartRoutine(counter());
    Object::Destroy(&host.get_gameObject());
    rt.Run(3);
    EXPECT_EQ(n, 4); // the start, then the frame in which it was destroyed
    EXPECT_EQ(rt.Routines().Count(&host), 0u);
}

TEST_F(RoutineFrames, StartOnAnInactiveObjectIsRefusedAndLogged)
{
    std::vector<std::string> errors;
    ScopedLogListener listen([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    });
    host.get_gameObject().SetActive(false);
    bool ran = false;
    EXPECT_EQ(host.StartRoutine("late", [](bool& flag) -> Routine {
        flag = true;
        co_return;
    }(ran)),
              0u);
    EXPECT_FALSE(ran);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Host"), std::string::npos);
}

using TaskFrames = Fixture;

TEST_F(TaskFrames, AwaitedTaskContinuesOnTheMainThreadWithinTheFrameLoop)
{
    TaskCompletionSource<int> source;
    std::thread::id continuedOn;
    std::int64_t continuedInFrame = -1;
    int result = 0;
    auto work = [](Task<int> task, int& out, std::thread::id& on, std::int64_t& frame) -> Task<void> {
        out = co_await std::move(task);
        on = std::this_thread::get_id();
        frame = Time::get_frameCount();
    }(source.GetTask(), result, continuedOn, continuedInFrame);
    rt.Frame();
    std::thread([&] { source.SetResult(42); }).join();
    rt.Frame();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(continuedOn, std::this_thread::get_id());
    EXPECT_EQ(continuedInFrame, 2);
    EXPECT_TRUE(work.IsCompleted());
}

TEST_F(TaskFrames, DelayCountsGameSeconds)
{
    std::int64_t doneAt = -1;
    auto work = [](std::int64_t& at) -> Task<void> {
        co_await Delay(0.5);
        at = Time::get_frameCount();
    }(doneAt);
    rt.Run(40);
    EXPECT_EQ(doneAt, 30);
}

TEST_F(TaskFrames, FailingUnobservedTaskIsLogged)
{
    std::vector<std::string> errors;
    ScopedLogListener listen([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    });
    []() -> Task<void> {
        co_await Delay(0.1);
        throw std::runtime_error("the package list is missing");
    }().Detach();
    rt.Run(10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unobserved task exception: the package list is missing");
}

} // namespace
