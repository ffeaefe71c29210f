// The start-up screen's tip display: tips that stay, timed tips that clear when their own time is
// up, tips raised on the event bus, the registration's end with the component, and a missing text.
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "content/HotService.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "script/EventManager.h"

namespace qel {
namespace {

class HotServiceTest : public ::testing::Test {
protected:
    // The member initialisers have run by the time this body starts, so rt is already alive when
    // the scene objects are created in it. Tips is assigned before the first frame, so the
    // component never starts without its text.
    HotServiceTest()
    {
        auto& tipsObject = engine::GameObject::Create("Tips");
        tipsObject.AddComponent<engine::RectTransform>();
        tips = &tipsObject.AddComponent<engine::Text>();
        service = &engine::GameObject::Create("StartScreen").AddComponent<HotService>();
        service->Tips = tips;
        rt.Frame(); // Start: the bus registration
    }

    // Frames of one sixtieth of a second.
    void RunSeconds(double seconds) { rt.Run(std::llround(seconds * 60)); }

    // Declared first, so it is built before the two pointers and destroyed after them. The fixed
    // step makes time depend on the frame count alone, not on how fast the test runs.
    engine::Runtime rt{{.clock = engine::ClockMode::FixedStep}};
    engine::Text* tips = nullptr;
    HotService* service = nullptr;
};

TEST_F(HotServiceTest, IsTheSceneSingleton)
{
    EXPECT_EQ(HotService::get_Instance(), service);
}

TEST_F(HotServiceTest, ATipWithoutTimeStaysUntilReplaced)
{
    // A time of 0 means no time limit: the task is complete on return, without a frame having run.
    auto shown = service->ShowTips("x", 0);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_EQ(tips->text, "x");
    RunSeconds(10);
    EXPECT_EQ(tips->text, "x");
    service->ShowTips("y", 0).Result();
    EXPECT_EQ(tips->text, "y");
}

TEST_F(HotServiceTest, ATimedTipClearsWhenItsTimeIsUp)
{
    auto shown = service->ShowTips("x", 2);
    EXPECT_EQ(tips->text, "x");
    // Two seconds are 120 frames: after 119 the tip still shows, and the next frame both clears it
    // and completes the task.
    rt.Run(119);
    EXPECT_EQ(tips->text, "x");
    EXPECT_FALSE(shown.IsCompleted());
    rt.Frame();
    EXPECT_EQ(tips->text, "");
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_NO_THROW(shown.Result());
}

TEST_F(HotServiceTest, EachTimedTipClearsWhateverShowsWhenItsOwnTimeIsUp)
{
    // In frames, the first tip is raised at 0 and due at 120. The runs of 60, 30 and 24 reach 114,
    // and the last 6 reach 120. The second, raised at 60, is due at 240: 120 + 114 gives 234, then
    // 6 more.
    auto first = service->ShowTips("first", 2);
    RunSeconds(1);
    auto second = service->ShowTips("second", 3);
    RunSeconds(0.5);
    // Replacing the text does not cancel a pending clear, so even this tip without a time is wiped
    // at frame 120.
    service->ShowTips("lasting", 0).Result();
    RunSeconds(0.4);
    EXPECT_EQ(tips->text, "lasting");
    RunSeconds(0.1); // two seconds after the first
    EXPECT_EQ(tips->text, "");
    EXPECT_TRUE(first.IsCompleted());

    service->ShowTips("third", 0).Result();
    RunSeconds(1.9);
    EXPECT_EQ(tips->text, "third");
    EXPECT_FALSE(second.IsCompleted());
    RunSeconds(0.1); // three seconds after the second
    EXPECT_EQ(tips->text, "");
    EXPECT_TRUE(second.IsCompleted());
}

TEST_F(HotServiceTest, ATipRaisedOnTheBusIsShownAndStays)
{
    EventManager::ExecuteEvent(HotService::ShowTipsEvent, std::string("资源加载中..."));
    EXPECT_EQ(tips->text, "资源加载中...");
    RunSeconds(5);
    EXPECT_EQ(tips->text, "资源加载中...");
    // Raising by the literal name reaches the same handler as ShowTipsEvent, and an empty text is
    // shown like any other, which clears the tip.
    EventManager::ExecuteEvent("ShowTips", "");
    EXPECT_EQ(tips->text, "");
}

TEST_F(HotServiceTest, OnceDestroyedTheBusNoLongerReachesIt)
{
    engine::Object::Destroy(&service->get_gameObject());
    // The raise must come after this frame, in which the destruction is carried out. The text
    // object is a separate one, so tips can still be used afterwards.
    rt.Frame();
    tips->text = "before";
    // A handler left registered would fail this raise: its target is gone.
    EXPECT_NO_THROW(EventManager::ExecuteEvent("ShowTips", "after"));
    EXPECT_EQ(tips->text, "before");
}

TEST_F(HotServiceTest, SetTipsVisShowsAndHidesTheTipsObject)
{
    service->SetTipsVis(false);
    EXPECT_FALSE(tips->get_gameObject().get_activeSelf());
    service->SetTipsVis(true);
    EXPECT_TRUE(tips->get_gameObject().get_activeSelf());
}

TEST_F(HotServiceTest, AMissingTipsTextIsAnErrorNamingTheObjectAndField)
{
    service->Tips = nullptr;
    // One message is expected on two paths: ShowTips keeps the error in its task until Result()
    // rethrows it, while a raise on the bus throws straight to the raiser. As a std::string it is
    // compared by content, not by pointer.
    const std::string message = "HotService on \"StartScreen\": Tips names no text element";
    auto shown = service->ShowTips("x", 1);
    ASSERT_TRUE(shown.IsFaulted());
    try {
        shown.Result();
        FAIL() << "showed a tip without a text";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(e.what(), message);
    }
    try {
        EventManager::ExecuteEvent("ShowTips", "x");
        FAIL() << "the raise did not fail";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(e.what(), message);
    }
    EXPECT_THROW(service->SetTipsVis(false), std::logic_error);
}

} // namespace
} // namespace qel
