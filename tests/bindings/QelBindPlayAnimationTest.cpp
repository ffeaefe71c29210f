// Playing a clip of the legacy animation component: a pass whose check passes plays the named
// clip at its speed from its start time, and the clip's events reach the fetched end callback
// with their text; a failed check, a missing clip or no callback does nothing.
#include "MediaBindingFixture.h"
#include "bindings/QelBindPlayAnimation.h"

namespace qel::testing {
namespace {

using Strings = std::vector<std::string>;

class QelBindPlayAnimationTest : public MediaBindingTest {
protected:
    void SetUp() override
    {
        auto clip = std::make_shared<engine::AnimationClip>("Open", 2.0);
        engine::AnimationEvent valve;
        valve.time = 1.0;
        valve.functionName = "OnAnimationEvent";
        valve.stringParameter = "valve";
        clip->AddEvent(valve);
        player = &Add<QelBindPlayAnimation>("Valve", [&](QelBindPlayAnimation& p) {
            animation = &p.get_gameObject().AddComponent<engine::Animation>();
            animation->playAutomatically = false;
            animation->AddClip(clip);
            p.Path = "open";
            p.NumberValue = 1;
            p.EndCallback = "record";
            p.AnimaName = "Open";
            p.Speed = 2;
            p.StartTime = 0.5f;
        });
        runtime.Frame();
    }

    engine::Animation* animation = nullptr;
    QelBindPlayAnimation* player = nullptr;
};

TEST_F(QelBindPlayAnimationTest, APassingCheckPlaysTheClipAtItsSpeedFromItsStartAndEventsReachTheCallback)
{
    Lua("T.open = 1");
    TableRoot().UpdateView();
    ASSERT_TRUE(animation->IsPlaying("Open"));
    EXPECT_FLOAT_EQ(animation->GetState("Open")->speed, 2);
    EXPECT_DOUBLE_EQ(animation->GetState("Open")->time, 0.5);
    RunFor(0.25 - FrameSeconds); // the event at 1 s is 0.25 s away at speed 2
    EXPECT_TRUE(Calls().empty());
    RunFor(2 * FrameSeconds);
    EXPECT_EQ(Calls(), (Strings{"valve"}));
}

TEST_F(QelBindPlayAnimationTest, AFailedCheckOrAMissingClipPlaysNothing)
{
    Lua("T.open = 0");
    TableRoot().UpdateView();
    EXPECT_FALSE(animation->get_isPlaying());
    Lua("T.open = 1");
    player->AnimaName = "Close";
    TableRoot().UpdateView();
    EXPECT_FALSE(animation->get_isPlaying());
}

TEST_F(QelBindPlayAnimationTest, EventsBeforeAnyPassCallNothing)
{
    animation->Play("Open");
    RunFor(1.1);
    EXPECT_TRUE(Calls().empty());
}

} // namespace
} // namespace qel::testing
