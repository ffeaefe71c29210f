// The camera bindings on real Lua tables, real input state and the fixed-step frame loop: the
// free view's box, orbit and reset, the model spin, viewpoints, render-to-texture and clicks on
// models through the physics events.
#include <glm/geometric.hpp>

#include "MotionFixture.h"
#include "bindings/QelBindCameraRenderTexture.h"
#include "bindings/QelBindCameraTouch.h"
#include "bindings/QelBindCameraView.h"
#include "bindings/QelBindFullViewCamera.h"
#include "bindings/QelBindModelRotate.h"
#include "engine/media/BoxCollider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "util/RenderTextureUtil.h"

namespace qel::testing {
namespace {

using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

class CameraBindingTest : public MotionTest {
protected:
    // The free view at position, unlocked, its orbit centre at the origin.
    QelBindFullViewCamera& FreeView(const Vector3& position)
    {
        auto& centre = At("Centre", {0, 0, 0});
        auto& view = Add<QelBindFullViewCamera>(Host(), "Camera", [&](auto& b) {
            b.Paths = {"reset", "open"};
            b.ViewPoint = centre;
            b.get_transform().set_position(position);
        });
        runtime.Frame();
        Pass("T.reset, T.open = false, true");
        return view;
    }
    // Holds button and moves the pointer by (dx, dy) pixels in the next frame.
    void Drag(int button, float dx, float dy)
    {
        input->mouseButtons = {};
        input->mouseButtons[static_cast<std::size_t>(button)] = true;
        input->mousePosition += engine::Vector2(dx, dy);
        runtime.Frame();
    }

};

TEST_F(CameraBindingTest, BeyondTheBoxThePanIsRefusedAndTheCameraPutBackInTheSameFrame)
{
    auto& view = FreeView({70, 5, 0});
    EXPECT_TRUE(Logged("是否能懂"));
    EXPECT_TRUE(Logged("True"));
    Drag(2, 30, 40);
    ExpectNear(view.get_transform().get_position(), {68.7f, 5, 0});
    Drag(2, 30, 40); // inside now: it pans along its right and up by the mouse movement x dt x sleeps
    ExpectNear(view.get_transform().get_position(), {68.7f, 5 + 4 * (5.0f / 60), 0});
    view.get_transform().set_position({0, 0.2f, 0});
    Drag(2, 0, 0);
    ExpectNear(view.get_transform().get_position(), {0, 0.5f, 0});
}

TEST_F(CameraBindingTest, SidewaysMouseWithTheRightButtonOrbitsAboutWorldUp)
{
    auto& view = FreeView({0, 2, -10});
    Drag(1, 20, 10); // m 2, n 1: 10 degrees about the world up axis through the centre
    const float a = glm::radians(10.0f);
    ExpectNear(view.get_transform().get_position(), {-10 * std::sin(a), 2, -10 * std::cos(a)});
    ExpectNear(view.get_transform().get_eulerAngles(), {0, 10, 0});
    Drag(1, 0, 10); // n 1 only: about its own right axis, by -5 degrees
    EXPECT_NEAR(view.get_transform().get_eulerAngles().x, 355, 1e-3);
    EXPECT_NEAR(glm::distance(view.get_transform().get_position(), Vector3(0, 0, 0)), std::sqrt(104.0f), 1e-3);
}

TEST_F(CameraBindingTest, TheWheelZoomsOnceAtTheEdgeThenIsClampedAndResetRestoresThePose)
{
    auto& view = FreeView({0, 2, 52.6f});
    input->scrollDelta = {0, 1};
    runtime.Frame();
    ExpectNear(view.get_transform().get_position(), {0, 2, 52.6f});
    input->scrollDelta = {0, -1};
    runtime.Frame();
    ExpectNear(view.get_transform().get_position(), {0, 2, 52.6f - 5.0f / 60});
    Pass("T.reset, T.open = true, false");
    ExpectNear(view.get_transform().get_position(), {0, 2, 52.6f});
    EXPECT_TRUE(Logged("False"));
    Drag(1, 50, 0); // locked: nothing moves
    ExpectNear(view.get_transform().get_position(), {0, 2, 52.6f});
    Pass("T.reset, T.open = nil, true"); // a missing value: the pass changes nothing
    EXPECT_FALSE(view._isCanOperate);
}

TEST_F(CameraBindingTest, RightSpinTurnsTheTargetTwoDegreesAFrameAboutItsOwnDownAxis)
{
    auto& model = At("Heart", {0, 0, 0});
    model.set_eulerAngles({0, 0, 90}); // its own down is world +x
    auto& spin = Add<QelBindModelRotate>(Host(), "Spin", [&](auto& b) {
        b.Path = "spin";
        b.CheckType = EmCheckType::Bool;
        b.BoolValue = true;
        b.SelfRotateDirection = RotateDirection::Right;
        b.RotateSpeed = 2;
        b.RotateTarget = model;
    });
    runtime.Frame();
    Pass("T.spin = true");
    const Vector3 forward = model.get_forward();
    for (int i = 0; i < 45; ++i)
        runtime.Frame();
    EXPECT_EQ(spin._rotateDirection, Vector3(0, -1, 0));
    // 90 degrees about world +x (its own down) turns forward +z to -y.
    ExpectNear(forward, {0, 0, 1});
    ExpectNear(model.get_forward(), {0, -1, 0});
    Pass("T.spin = false");
    runtime.Frame();
    ExpectNear(model.get_forward(), {0, -1, 0});
}

TEST_F(CameraBindingTest, ViewpointsAndRenderTexture)
{
    auto& camera = At("Eye", {1, 1, 1});
    auto& target = At("Seat", {4, 5, 6});
    target.set_eulerAngles({10, 20, 0});
    Add<QelBindCameraView>(Host(), "ToSeat", [&](auto& b) {
        b.Path = "view";
        b.NumberValue = 2;
        b.CameraTransform = camera;
        b.TargetTransform = target;
    });
    engine::GameObject& lens = Inactive("Lens", &Host());
    auto& own = lens.AddComponent<engine::Camera>();
    auto& toTexture = lens.AddComponent<QelBindCameraRenderTexture>();
    toTexture.Path = "view";
    toTexture.NumberValue = 1;
    lens.SetActive(true);
    runtime.Frame();
    Pass("T.view = 1");
    ExpectNear(camera.get_position(), {1, 1, 1});
    EXPECT_EQ(own.targetTexture, RenderTextureUtil::RT());
    Pass("T.view = 2");
    ExpectNear(camera.get_position(), {4, 5, 6});
    ExpectNear(camera.get_eulerAngles(), {10, 20, 0});
    EXPECT_EQ(own.targetTexture, nullptr);
}

TEST_F(CameraBindingTest, AClickOnTheModelCallsTheFunctionWithItsArgument)
{
    engine::Screen::SetSize(800, 600);
    auto& eye = engine::GameObject::Create("Main");
    eye.tag = "MainCamera";
    eye.AddComponent<engine::Camera>();
    engine::GameObject& model = Inactive("Liver", &Host());
    model.get_transform().set_position({0, 0, 5});
    model.AddComponent<engine::BoxCollider>();
    auto& touch = model.AddComponent<QelBindCameraTouch>();
    touch.FunctionName = "OnTouch";
    touch.LuaParemer = "liver";
    model.SetActive(true);
    input->mousePosition = {400, 300};
    runtime.Frame();
    input->mouseButtons[0] = true;
    runtime.Frame();
    EXPECT_TRUE(Logged("Clicked"));
    EXPECT_FALSE(Logged("CallLua")); // no function yet
    Lua("function T.OnTouch(what) T.touched = what end");
    root->UpdateView();
    input->mouseButtons[0] = false;
    runtime.Frame();
    input->mouseButtons[0] = true;
    runtime.Frame();
    EXPECT_TRUE(Logged("CallLua"));
    EXPECT_EQ(Lua<std::string>("return T.touched"), "liver");
}

} // namespace
} // namespace qel::testing
