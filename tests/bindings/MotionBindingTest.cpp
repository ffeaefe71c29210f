// The motion bindings on real Lua tables and the fixed-step frame loop: movers, the image
// spawner's codes, pointer followers, random values and the drip's timing.
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "MotionFixture.h"
#include "bindings/QelBindCreateAndMoveUI.h"
#include "bindings/QelBindFollowMouseWoldPosition.h"
#include "bindings/QelBindMoveToTarget.h"
#include "bindings/QelBindUIFollowMouse.h"
#include "bindings/QelBindUIMoveToTarget.h"
#include "bindings/QelBindUIMoveToTargets.h"
#include "bindings/QelBindUIRandomValue.h"
#include "bindings/QelBindVenousTransfusionDropLiquid.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"

namespace qel::testing {
namespace {

using engine::Vector3;

using MotionBindingTest = MotionTest;

// Drives the motion bindings by setting fields of the Lua table T and stepping frames of 1/60
// second, then compares positions, spawned objects or shown text with values worked out from
// speeds and intervals. The mover, follower and random value tests build their own objects.
// SpawnerTest and DripTest prepare a scene in SetUp and run one frame before the test sends its
// first value. Expected frame counts follow from the frame length, so changing a speed, distance
// or interval shifts them.
TEST_F(MotionBindingTest, SingleTargetMoverStopsShortWithinHalfAUnitAndHides)
{
    auto& mover = At("Mover", {0, 0, 0});
    auto& target = At("Target", {10, 0, 0});
    auto& binding = Add<QelBindUIMoveToTarget>(Host(), "Slide", [&](auto& b) {
        b.Path = "go";
        b.NumberValue = 1;
        b.MovePos = mover;
        b.TargetPos = target;
    });
    runtime.Frame();
    // The field is compared with NumberValue, so 0 does not start the mover.
    Pass("T.go = 0");
    Frames(5);
    EXPECT_EQ(mover.get_position(), Vector3(0, 0, 0));
    Pass("T.go = 1");
    Frames(200); // 9.5 units at 5 per second take 114 frames
    const float left = glm::distance(mover.get_position(), target.get_position());
    EXPECT_LE(left, 0.5f);
    // One frame covers 5 / 60, about 0.083 units. The last step can carry the mover at most that
    // far inside the half unit, so at least about 0.417 remains; the 1e-4 allows for rounding.
    EXPECT_GT(left, 0.5f - 5.0f / 60 - 1e-4f);
    EXPECT_FALSE(binding.get_gameObject().get_activeSelf());
}

TEST_F(MotionBindingTest, SingleTargetMoverWithoutTrackingJumpsAndMayStayShown)
{
    auto& mover = At("Mover", {0, 0, 0});
    auto& target = At("Target", {3, 4, 0});
    auto& binding = Add<QelBindUIMoveToTarget>(Host(), "Jump", [&](auto& b) {
        b.Path = "go";
        b.CheckType = EmCheckType::Bool;
        b.BoolValue = true;
        b.MovePos = mover;
        b.TargetPos = target;
        b.IsTrack = false;
        b.IsAriveHide = false;
    });
    runtime.Frame();
    Pass("T.go = true");
    // No frame has run since the pass: without tracking the move is immediate and exact, with no
    // half unit left over.
    EXPECT_EQ(mover.get_position(), target.get_position());
    EXPECT_TRUE(binding.get_gameObject().get_activeSelf());
}

TEST_F(MotionBindingTest, MultiTargetMoverEndsExactlyOnTheChosenTarget)
{
    auto& mover = At("Mover", {0, 0, 0});
    auto& first = At("First", {1, 0, 0});
    auto& second = At("Second", {0, 7.3f, 0});
    auto& binding = Add<QelBindUIMoveToTargets>(Host(), "Slide", [&](auto& b) {
        // The first field says which mover is meant and must equal MoveIndex, here 2. The second
        // picks the target, counted from 1.
        b.Paths = {"mover", "target"};
        b.MoveIndex = 2;
        b.MovePos = mover;
        b.TargetPosCommon = {first, second};
    });
    runtime.Frame();
    // In turn: another mover's number, a target below the first, one beyond the second, and no
    // target at all. None of them may move anything.
    for (const char* ignored : {"T.mover, T.target = 1, 2", "T.mover, T.target = 2, 0", "T.mover, T.target = 2, 3",
                                "T.mover, T.target = 2, nil"}) {
        Pass(ignored);
        Frames(3);
        EXPECT_EQ(mover.get_position(), Vector3(0, 0, 0)) << ignored;
    }
    Pass("T.mover, T.target = 2, 2");
    Frames(200);
    // Exact equality, unlike the single-target mover, which stops short.
    EXPECT_EQ(mover.get_position(), second.get_position());
    // The stored index counts from 0, so the script's target 2 is kept as 1.
    EXPECT_EQ(binding._currentTargetIndex, 1);
    EXPECT_TRUE(binding.get_gameObject().get_activeSelf());
    // Tracking can be switched off at run time; the next pass then jumps without a frame.
    binding.IsTrack = false;
    Pass("T.mover, T.target = 2, 1");
    EXPECT_EQ(mover.get_position(), first.get_position());
}

TEST_F(MotionBindingTest, ScriptPlacedMoveSetsTheLocalPositionThenCallsBack)
{
    auto& parent = At("Parent", {100, 0, 0});
    auto& moved = At("Moved", {0, 0, 0});
    // With false the local position is kept, so the object stands at the parent's x of 100 and the
    // local target (1, 2, 3) becomes (101, 2, 3) in the world.
    moved.SetParent(&parent, false);
    Add<QelBindMoveToTarget>(Host(), "Place", [](auto& b) { b.Paths = {"obj", "pos", "done"}; });
    runtime.Frame();
    LuaLoader::get_LuaEnv()->Globals().Set("moved", static_cast<engine::Transform*>(&moved));
    Pass("T.obj = moved T.pos = native.Vector3(1, 2, 3) T.done = function(ok) T.answer = ok end");
    EXPECT_EQ(moved.get_position(), Vector3(101, 2, 3));
    EXPECT_TRUE(Lua<bool>("return T.answer == true"));
    // The answer is cleared first so that the earlier true cannot hide a missing or repeated call.
    // A number is not a transform, so there is neither a move nor a callback.
    Pass("T.answer = nil T.obj = 5 T.pos = native.Vector3(9, 9, 9)");
    EXPECT_EQ(moved.get_position(), Vector3(101, 2, 3));
    EXPECT_TRUE(Lua<bool>("return T.answer == nil"));
}

// Images rise 100 units from Start to End at 60 per second, one unit a frame, and a new one is due
// every half second, or 30 frames. An image therefore lives about 100 frames while moving.
class SpawnerTest : public MotionBindingTest {
protected:
    void SetUp() override
    {
        MotionBindingTest::SetUp();
        auto& canvas = engine::GameObject::Create("Canvas").AddComponent<engine::RectTransform>();
        canvas.rootSize = engine::Vector2(1000, 1000);
        auto rect = [&canvas](const std::string& name, float y) -> engine::RectTransform& {
            auto& r = engine::GameObject::Create(name).AddComponent<engine::RectTransform>();
            r.SetParent(&canvas, false);
            r.anchoredPosition = {0, y};
            return r;
        };
        auto& image = rect("Bubble", 0);
        auto& start = rect("Start", 0);
        auto& end = rect("End", 100);
        spawner = &Add<QelBindCreateAndMoveUI>(Host(), "Bubbles", [&](auto& b) {
            b.Path = "code";
            b.moveImageParent = canvas;
            b.moveImageTemplate = image;
            b.moveImageStartPosition = start;
            b.moveImageEndPosition = end;
            b.moveImageMoveSpeed = 60;
            b.moveDirect = MoveDirect::Up;
            b.createMoveImageTime = 0.5f;
        });
        runtime.Frame();
    }
    // Images are held in the order they were spawned, so index 0 is the oldest. Once that one is
    // destroyed, the same index means the next image.
    float Y(std::size_t i) const { return spawner->uiMoveClasses.at(i)->myRectTransform->anchoredPosition.y; }

    QelBindCreateAndMoveUI* spawner = nullptr;
};

TEST_F(SpawnerTest, CodesSpawnMoveAndHaltImages)
{
    EXPECT_EQ(spawner->moveDirectValue, Vector3(0, 1, 0));
    // The code works by digits: 1 in the tens spawns images and 1 in the units moves them. So 11
    // does both, 10 spawns, 1 moves what is already there and 25 does neither.
    Pass("T.code = 11");
    Frames(30); // half a second: one image
    ASSERT_EQ(spawner->uiMoveClasses.size(), 1u);
    Frames(30);
    ASSERT_EQ(spawner->uiMoveClasses.size(), 2u);
    const float firstY = Y(0);
    // The first image appeared around frame 30 and has risen one unit a frame since; the tolerance
    // covers a frame or so at either end.
    EXPECT_NEAR(firstY, 30, 1.5f);
    Pass("T.code = 25"); // stops spawning; 5 is not 1, so the images halt
    Frames(60);
    EXPECT_EQ(spawner->uiMoveClasses.size(), 2u);
    EXPECT_EQ(Y(0), firstY);
    Pass("T.code = 1"); // no spawning, the images move on and are destroyed at the end
    Frames(75); // the first has 70 units to go at 60 per second, the second 100
    // After 75 frames the first image has covered its remaining 70 units and is gone, while the
    // second still has about 25 to go.
    EXPECT_EQ(spawner->uiMoveClasses.size(), 1u);
    Frames(30);
    EXPECT_TRUE(spawner->uiMoveClasses.empty());
}

TEST_F(SpawnerTest, ZeroChangesNothingAndDisablingDestroysTheImages)
{
    Pass("T.code = 10");
    Frames(60);
    ASSERT_EQ(spawner->uiMoveClasses.size(), 2u);
    Pass("T.code = 0");
    Frames(30);
    // Spawning under code 10 went on through the zero: a third image came 30 frames later.
    EXPECT_EQ(spawner->uiMoveClasses.size(), 3u);
    // Taken before disabling: the Ref turns false when its object is destroyed, which shows that
    // the images are gone and not merely dropped from the list.
    engine::Ref<UIMoveClass> spawned = spawner->uiMoveClasses[0];
    spawner->set_enabled(false);
    runtime.Frame();
    EXPECT_TRUE(spawner->uiMoveClasses.empty());
    EXPECT_FALSE(spawned);
}

TEST_F(MotionBindingTest, FollowersTrackThePointerWhileTheFieldIsTrue)
{
    auto& rect = engine::GameObject::Create("Cursor").AddComponent<engine::RectTransform>();
    // Deactivated before the component is added, so that Path is set by the time it wakes.
    rect.get_gameObject().SetActive(false);
    rect.SetParent(&Host().get_transform(), false);
    auto& ui = rect.get_gameObject().AddComponent<QelBindUIFollowMouse>();
    ui.Path = "follow";
    rect.get_gameObject().SetActive(true);
    auto& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.orthographic = true;
    auto& world = Add<QelBindFollowMouseWoldPosition>(Host(), "Probe", [&](auto& b) {
        b.Path = "follow";
        b.Camera = camera;
    });
    // The depth of 5 is kept while following, and the expected point is computed from the screen
    // position with that same z.
    world.get_transform().set_position({0, 0, 5});
    runtime.Frame();
    input->mousePosition = {300, 200};
    Pass("T.follow = true");
    runtime.Frame();
    const Vector3 expected = camera.ScreenToWorldPoint({300, 200, 5});
    EXPECT_NEAR(glm::distance(world.get_transform().get_position(), expected), 0, 1e-4f);
    EXPECT_EQ(rect.anchoredPosition, engine::Vector2(300, 200));
    Pass("T.follow = 'not a flag'"); // does not convert: following goes on
    input->mousePosition = {320, 200};
    runtime.Frame();
    EXPECT_EQ(rect.anchoredPosition, engine::Vector2(320, 200));
    Pass("T.follow = false");
    input->mousePosition = {10, 10};
    runtime.Frame();
    EXPECT_EQ(rect.anchoredPosition, engine::Vector2(320, 200));
    // Both followers stay where the pointer was at 320, 200, although it has since moved to 10,
    // 10.
    EXPECT_NEAR(glm::distance(world.get_transform().get_position(), camera.ScreenToWorldPoint({320, 200, 5})), 0, 1e-4f);
}

TEST_F(MotionBindingTest, RandomWholeNumbersExcludeTheUpperBound)
{
    auto& label = engine::GameObject::Create("Label").AddComponent<engine::RectTransform>().get_gameObject().AddComponent<engine::Text>();
    auto& random = Add<QelBindUIRandomValue>(Host(), "Pulse", [&](auto& b) {
        b.Path = "v";
        b.ShowContent = label;
        b.MiniValue = 1.9f; // truncated to 1
        b.MaxValue = 3.7f;  // truncated to 3, excluded
        b.UpdateTime = 0.1f;
    });
    std::set<std::string> shown;
    // 600 frames are 10 seconds, or about 100 draws at one every 0.1 second, so both values are
    // practically certain to appear. The empty string in the expected set is the label before the
    // first draw.
    for (int i = 0; i < 600; ++i) {
        runtime.Frame();
        shown.insert(label.text);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"", "1", "2"}));
    random.ValueType = RandomValueType::FloatType;
    random.MiniValue = 0.25f;
    random.MaxValue = 0.75f;
    for (int i = 0; i < 100; ++i) {
        const float drawn = std::stof(random.Draw());
        EXPECT_GE(drawn, 0.25f);
        EXPECT_LE(drawn, 0.75f);
    }
    // A value outside the enum draws an empty string.
    random.ValueType = static_cast<RandomValueType>(7);
    EXPECT_EQ(random.Draw(), "");
    // A script's patch of Draw is what the timer shows.
    Lua("native.hotfix(native.QelBindUIRandomValue, 'Draw', function(self) return 'patched' end)");
    // Six frames are one update interval of 0.1 second.
    Frames(6);
    EXPECT_EQ(label.text, "patched");
    Lua("native.hotfix(native.QelBindUIRandomValue, 'Draw', nil)");
    EXPECT_EQ(Lua<int>("return native.QelBindCreateAndMoveUI.MoveDirect.Right"), 3);
}

// Binds the drip to the field rate, in drops per second, so the interval is 1 / rate. The template
// is inactive; the copies made from it are shown.
class DripTest : public MotionBindingTest {
protected:
    void SetUp() override
    {
        MotionBindingTest::SetUp();
        auto& drop = engine::GameObject::Create("Drop");
        drop.SetActive(false);
        drip = &Add<QelBindVenousTransfusionDropLiquid>(Host(), "Drip", [&](auto& b) {
            b.Path = "rate";
            b.LiquidTemplate = drop;
        });
        runtime.Frame();
    }
    // The frames, from now, in which a drop appeared, over the given number of frames.
    std::vector<int> DropFrames(int frames)
    {
        std::vector<int> appeared;
        // Starts from the drop already present so that it is not reported as new. An expired drop
        // resets this to null, and the next one counts again.
        engine::GameObject* last = drip->_liquid.Get();
        for (int i = 1; i <= frames; ++i) {
            runtime.Frame();
            engine::GameObject* now = drip->_liquid.Get();
            if (now && now != last)
                appeared.push_back(i);
            last = now;
        }
        return appeared;
    }

    QelBindVenousTransfusionDropLiquid* drip = nullptr;
};

TEST_F(DripTest, ASlowRateDripsAtOnceAFastOneAfterOneInterval)
{
    // No parent was set, so the component uses its own transform.
    EXPECT_EQ(&*drip->InstantiateParent, &drip->get_transform());
    Pass("T.rate = 0.25");
    ASSERT_TRUE(drip->_liquid); // the first drop at once
    EXPECT_EQ(&drip->_liquid->get_transform().get_parent()->get_gameObject(), &drip->get_gameObject());
    EXPECT_TRUE(drip->_liquid->get_activeSelf());
    // At 0.25 per second the interval is 240 frames; the next drop, at 480, lies outside the 300
    // watched.
    EXPECT_EQ(DropFrames(300), (std::vector<int>{240})); // then every 4 seconds
    Pass("T.rate = 0");
    EXPECT_TRUE(DropFrames(300).empty());
    Pass("T.rate = 2");
    // The old drop has expired during the pause, and at this rate none is made in the pass itself.
    EXPECT_FALSE(drip->_liquid);
    EXPECT_EQ(DropFrames(95), (std::vector<int>{30, 60, 90})); // half a second apart, the first after half a second
}

TEST_F(DripTest, DropsLiveFourTenthsOfASecond)
{
    Pass("T.rate = 1");
    const auto frames = DropFrames(60);
    // The window ends on the very frame the drop appears, so the counts below start from its
    // birth. Its life of 0.4 second is 24 frames: it is present after 23 and gone after 25,
    // leaving a frame for rounding.
    ASSERT_EQ(frames, (std::vector<int>{60}));
    Frames(23);
    EXPECT_TRUE(drip->_liquid);
    Frames(2);
    EXPECT_FALSE(drip->_liquid);
}

TEST_F(DripTest, ANegativeRateStopsTheDripLikeZero)
{
    Pass("T.rate = 2");
    Frames(40);
    Pass("T.rate = -3");
    EXPECT_FALSE(drip->_istart);
    // The message is the one for a speed of zero, logged for the negative rate too.
    EXPECT_TRUE(Logged("速度为0"));
    EXPECT_TRUE(DropFrames(120).empty());
    Pass("T.rate = 4"); // a new rate starts it again
    // A rate of 4 gives a quarter of a second, or 15 frames.
    EXPECT_EQ(DropFrames(16), (std::vector<int>{15}));
}

TEST_F(DripTest, ChangingTheRateKeepsAShortIntervalRunningAndOtherChecksIgnoreUpdates)
{
    Pass("T.rate = 1");
    Frames(30);
    Pass("T.rate = 2"); // interval 1 s: the routine goes on, its next wait is the new one
    // Half of the 60-frame wait has passed, so its drop comes after 30 more frames. The new
    // interval of 30 frames then gives the one at 60.
    EXPECT_EQ(DropFrames(61), (std::vector<int>{30, 60}));
    drip->CheckType = EmCheckType::Greater;
    Pass("T.rate = 0");
    // With another check type the zero is ignored and the drip goes on at 2 per second. One frame
    // has passed since the last drop, so the next is 29 away.
    EXPECT_EQ(DropFrames(31), (std::vector<int>{29}));
}

} // namespace
} // namespace qel::testing
