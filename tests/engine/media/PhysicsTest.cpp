/*
 * These tests build small scenes under a fixed-step Runtime and check ray casts, world bounds,
 * pointer events on colliders and trigger entries. Pointer input starts in an InputState that the
 * test edits, goes through PointerScript into Input, and comes back as calls on Listener. Listener
 * stores each call as "what@frame", so comparing its list checks the order and the frame together.
 * The Runtime is made before the objects in each test, and frame numbers count from 1.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/media/BoxCollider.h"
#include "engine/media/ColliderMouseHandler.h"
#include "engine/media/Physics.h"
#include "engine/media/SphereCollider.h"
#include "engine/media/TriggerHandler.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

using namespace qel::engine;

namespace {

// Input that the test sets frame by frame.
class PointerScript final : public InputSource {
public:
    // Keeps a reference rather than a copy, so edits the test makes after installing the source
    // show up at the next sample.
    explicit PointerScript(InputState& wanted) : wanted_(wanted) {}
    void Sample(InputState& state) override
    {
        // Only the pointer position and the buttons are written; other fields of the state stay as
        // the caller passed them.
        state.mousePosition = wanted_.mousePosition;
        state.mouseButtons = wanted_.mouseButtons;
    }

private:
    InputState& wanted_;
};

// Writes what its object hears, with the frame number.
class Listener final : public Component, public ColliderMouseHandler, public TriggerHandler {
    QEL_CLASS(Listener, (Component), (), (), ())

    void OnMouseEnter() override { Note("enter"); }
    void OnMouseOver() override { Note("over"); }
    void OnMouseExit() override { Note("exit"); }
    void OnMouseDown() override { Note("down"); }
    void OnMouseUp() override { Note("up"); }
    void OnTriggerEnter(Collider& other) override { Note("trigger " + other.get_gameObject().get_name()); }

    std::vector<std::string> heard;
    // While set, every call that reaches Note ends in an exception, which stands for a handler
    // that fails.
    bool fails = false;

private:
    void Note(const std::string& what)
    {
        // Recorded before the throw, so a failing listener still shows what it was told.
        heard.push_back(what + "@" + std::to_string(Time::get_frameCount()));
        if (fails)
            throw std::runtime_error("handler error");
    }
};

Vector3 Degrees(float x, float y, float z)
{
    // The tests write angles in degrees, but the Quaternion built from this vector takes Euler
    // angles in radians.
    return {glm::radians(x), glm::radians(y), glm::radians(z)};
}

} // namespace

TEST(Physics, RaycastReturnsTheNearestHitWithDistancePointAndNormal)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    // Far is created before Near, so a cast that merely returned the first collider made would
    // name the wrong object.
    auto& far = GameObject::Create("Far");
    far.get_transform().localPosition = {0, 0, 10};
    far.AddComponent<BoxCollider>();
    auto& near = GameObject::Create("Near");
    near.get_transform().localPosition = {0, 0, 5};
    near.get_transform().localScale = {2, 2, 2};
    near.AddComponent<BoxCollider>();
    auto& ball = GameObject::Create("Ball");
    ball.get_transform().localPosition = {3, 0, 0};
    ball.AddComponent<SphereCollider>().radius = 1;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->get_gameObject().get_name(), "Near");
    // Near is centred at z = 5 and scaled to a side of 2, so its front face is at 5 - 1 = 4. The
    // normal there points back towards the ray, hence -1.
    EXPECT_NEAR(hit.distance, 4, 1e-5);
    EXPECT_NEAR(hit.point.z, 4, 1e-5);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5);
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 2u);
    // The last argument limits the length: 3.5 ends short of the face at 4, so nothing is hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 3.5f));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));

    // The ray falls from y = 5 onto the top of the ball at y = 1, which gives a distance of 4 and
    // an upward normal.
    ASSERT_TRUE(Physics::Raycast(Ray({3, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider->get_gameObject().get_name(), "Ball");
    EXPECT_NEAR(hit.distance, 4, 1e-5);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5);

    // Deactivating takes effect without a frame in between: the very next cast passes through Near
    // to Far.
    near.SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->get_gameObject().get_name(), "Far");
}

TEST(Physics, ABoxsWorldShapeFollowsItsRotationAndScale)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    auto& plank = GameObject::Create("Plank");
    plank.get_transform().localRotation = Quaternion(Degrees(0, 0, 45));
    auto& box = plank.AddComponent<BoxCollider>();
    box.size = {4, 0.2f, 1};
    // Rotated 45 degrees about z: the long side runs along the diagonal.
    RaycastHit hit;
    // The point (1.2, 1.2) lies 1.2 * sqrt(2) = 1.70 along the long axis, inside its half length
    // of 2. Its mirror image (1.2, -1.2) lies 1.70 across the thin axis, far beyond the half width
    // of 0.1.
    EXPECT_TRUE(Physics::Raycast(Ray({1.2f, 1.2f, -5}, {0, 0, 1}), hit));
    EXPECT_FALSE(Physics::Raycast(Ray({1.2f, -1.2f, -5}, {0, 0, 1}), hit));
    const Bounds bounds = box.get_bounds();
    // Both half sides add to the x extent: 2 * cos 45 + 0.1 * sin 45 = 2.1 * 0.7071, about 1.485.
    // The z extent is untouched by a turn about z.
    EXPECT_NEAR(bounds.extents.x, (2 + 0.1f) * std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(bounds.extents.z, 0.5f, 1e-5);
}

TEST(Physics, AColliderUnderThePointerGetsEnterOverEveryFrameThenExit)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    InputState pointer;
    Input::Install(rt, std::make_unique<PointerScript>(pointer));
    auto& eye = GameObject::Create("Eye");
    // The pointer ray is cast from the main camera, and the tag makes this one the main camera.
    // From z = -10 it has the valve in the middle of the screen.
    eye.tag = "MainCamera";
    eye.get_transform().localPosition = {0, 0, -10};
    eye.AddComponent<Camera>();
    auto& target = GameObject::Create("Valve");
    target.AddComponent<BoxCollider>();
    auto& listener = target.AddComponent<Listener>();

    pointer.mousePosition = {10, 10};
    // Two frames with the pointer in a corner, so that the later "enter" is caused by the move and
    // not by the start of the run.
    rt.Run(2);
    EXPECT_TRUE(listener.heard.empty());
    pointer.mousePosition = {Screen::get_width() / 2.0f, Screen::get_height() / 2.0f};
    rt.Run(3); // frames 3 to 5
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"enter@3", "over@3", "over@4", "over@5"}));
    pointer.mouseButtons[0] = true;
    // Frame 6: the pointer is still on the valve, so "over" comes first and "down" after it.
    rt.Frame();
    pointer.mousePosition = {10, 10}; // dragged off, released away from it
    rt.Frame();
    pointer.mouseButtons[0] = false;
    rt.Run(2);
    // The release in frame 8 goes to the collider that was pressed, although the pointer left it
    // in frame 7. Frame 9 adds nothing.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"enter@3", "over@3", "over@4", "over@5", "over@6", "down@6", "exit@7", "up@8"}));
}

TEST(Physics, ATriggerReportsEachObjectEnteringItOnce)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    auto& zone = GameObject::Create("Zone");
    auto& volume = zone.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2, 2, 2};
    auto& zoneEars = zone.AddComponent<Listener>();

    auto& tool = GameObject::Create("Scalpel");
    tool.get_transform().localPosition = {-5, 0, 0};
    tool.AddComponent<SphereCollider>().radius = 0.5f;
    auto& toolEars = tool.AddComponent<Listener>();
    auto& hand = GameObject::Create("Hand");
    // High enough to stay out of the zone until the test moves it.
    hand.get_transform().localPosition = {0, 5, 0};
    hand.AddComponent<BoxCollider>();

    for (int frame = 1; frame <= 10; ++frame) {
        // In frame 3 the tool is at x = -2 and its edge at -1.5, still outside the zone's face at
        // -1. In frame 4 it is at x = -1 and overlaps. Frames 5 and 6 are inside as well but must
        // add no further entry.
        tool.get_transform().localPosition.x = -5.0f + static_cast<float>(frame); // inside from x = -1.5 on
        rt.Frame();
    }
    EXPECT_EQ(zoneEars.heard, std::vector<std::string>{"trigger Scalpel@4"});
    // Both sides of a contact are told, each with the name of the other.
    EXPECT_EQ(toolEars.heard, std::vector<std::string>{"trigger Zone@4"});

    // The hand's lower face is now at 1.2 - 0.5 = 0.7, below the zone's top at 1. It overlaps for
    // three frames but is reported in the first only.
    hand.get_transform().localPosition = {0, 1.2f, 0};
    rt.Run(3);
    EXPECT_EQ(zoneEars.heard, (std::vector<std::string>{"trigger Scalpel@4", "trigger Hand@11"}));

    tool.get_transform().localPosition.x = 20; // leaves, then comes back: a new entry
    rt.Frame();
    tool.get_transform().localPosition.x = 0;
    rt.Run(2);
    // Ten frames in the loop, three for the hand and one outside make 14, so the return is seen in
    // frame 15.
    EXPECT_EQ(zoneEars.heard.back(), "trigger Scalpel@15");
    EXPECT_EQ(zoneEars.heard.size(), 3u);
}

// A handler that fails ends its own delivery only: the object's other handlers, the other side of
// the contact and the later events of the frame still hear theirs.
TEST(Physics, AFailingHandlerKeepsTheFramesOtherEvents)
{
    Runtime rt({.clock = ClockMode::FixedStep});
    auto& zone = GameObject::Create("Zone");
    auto& volume = zone.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {4, 4, 4};
    // Added before the second Listener on the same object, which must still hear its events after
    // this one throws.
    auto& failing = zone.AddComponent<Listener>();
    failing.fails = true;
    auto& zoneEars = zone.AddComponent<Listener>();
    auto& tool = GameObject::Create("Scalpel");
    tool.AddComponent<SphereCollider>().radius = 0.5f;
    auto& toolEars = tool.AddComponent<Listener>();
    auto& hand = GameObject::Create("Hand");
    hand.AddComponent<BoxCollider>();
    auto& handEars = hand.AddComponent<Listener>();

    // All three objects sit at the origin, so both contacts begin in this single frame.
    rt.Frame();
    EXPECT_EQ(failing.heard, (std::vector<std::string>{"trigger Scalpel@1", "trigger Hand@1"}));
    EXPECT_EQ(zoneEars.heard, (std::vector<std::string>{"trigger Scalpel@1", "trigger Hand@1"}));
    // Tool and hand overlap each other too, but neither is a trigger, so each hears of the zone
    // alone.
    EXPECT_EQ(toolEars.heard, std::vector<std::string>{"trigger Zone@1"});
    EXPECT_EQ(handEars.heard, std::vector<std::string>{"trigger Zone@1"});
}
