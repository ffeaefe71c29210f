/*
 * Checks how the main camera is chosen, how cameras are ordered, and how points convert between
 * world and screen in perspective and orthographic views. The fixture gives each test its own
 * Runtime and restores the screen size, which is static. Screen points carry the depth in front of
 * the camera as z, and the conversions in both directions rely on it.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

using namespace qel::engine;

namespace {

struct CameraTest : ::testing::Test {
    Runtime rt{{.clock = ClockMode::FixedStep}};
    // The size set by one test would otherwise change the pixel values the others expect.
    void TearDown() override { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }
};

// The rotation is left at its default, so these cameras look along +z.
Camera& MakeCamera(const char* name, const Vector3& position)
{
    GameObject& go = GameObject::Create(name);
    go.get_transform().localPosition = position;
    return go.AddComponent<Camera>();
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera)
{
    Camera& ui = MakeCamera("UICamera", {0, 0, 0});
    // An enabled camera without the tag does not count as the main one.
    EXPECT_EQ(Camera::get_main(), nullptr);
    GameObject& go = GameObject::Create("Main");
    go.tag = "MainCamera";
    Camera& main = go.AddComponent<Camera>();
    EXPECT_EQ(Camera::get_main(), &main);
    main.set_enabled(false);
    EXPECT_EQ(Camera::get_main(), nullptr);
    ui.depth = 5;
    main.set_enabled(true);
    main.depth = 1;
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    // Sorted by rising depth, 1 before 5, although the UI camera was created first.
    EXPECT_EQ(all[0], &main);
    EXPECT_EQ(all[1], &ui);
}

TEST_F(CameraTest, PerspectiveWorldAndScreenPointsRoundTrip)
{
    Camera& camera = MakeCamera("Camera", {0, 0, -10});
    Vector3 centre = camera.WorldToScreenPoint({0, 0, 0});
    // Half of the default 1920 by 1080; z is the distance from the camera at -10 to the origin.
    EXPECT_FLOAT_EQ(centre.x, 960);
    EXPECT_FLOAT_EQ(centre.y, 540);
    EXPECT_FLOAT_EQ(centre.z, 10);
    // 60 degrees vertical: at depth 10 the half height is 10 * tan(30 degrees).
    const float halfHeight = 10 * std::tan(3.14159265f / 6);
    Vector3 top = camera.WorldToScreenPoint({0, halfHeight, 0});
    // The top of the view maps to the full height, so screen y grows upwards.
    EXPECT_NEAR(top.y, 1080, 1e-3);
    // The 25 is a depth in front of the camera, not a world z, and must come back unchanged.
    Vector3 back = camera.ScreenToWorldPoint({1500, 200, 25});
    Vector3 again = camera.WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 1500, 1e-3);
    EXPECT_NEAR(again.y, 200, 1e-3);
    EXPECT_NEAR(again.z, 25, 1e-4);
}

TEST_F(CameraTest, OrthographicUsesHalfHeightAndTargetTextureSize)
{
    Camera& camera = MakeCamera("Camera", {0, 0, -10});
    camera.orthographic = true;
    camera.orthographicSize = 2;
    camera.targetTexture = std::make_shared<RenderTexture>(400, 200);
    EXPECT_EQ(camera.get_pixelWidth(), 400);
    // A half height of 2 and the texture's aspect of 400 / 200 = 2 give a half width of 4. So (4,
    // 2) is the upper right corner, and the depth is 3 + 10 = 13.
    Vector3 p = camera.WorldToScreenPoint({4, 2, 3});
    EXPECT_FLOAT_EQ(p.x, 400);
    EXPECT_FLOAT_EQ(p.y, 200);
    EXPECT_FLOAT_EQ(p.z, 13);
    Ray ray = camera.ScreenPointToRay({200, 100, 0});
    EXPECT_NEAR(ray.origin.x, 0, 1e-5);
    // Orthographic rays run parallel to the view direction.
    EXPECT_FLOAT_EQ(ray.direction.z, 1);
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughItsWorldPoint)
{
    Camera& camera = MakeCamera("Camera", {1, 2, -10});
    Screen::SetSize(800, 600);
    Vector3 world = camera.ScreenToWorldPoint({100, 500, 10});
    Ray ray = camera.ScreenPointToRay({100, 500, 0});
    // GetPoint takes a distance along the ray. Away from the centre this is longer than the depth
    // of 10, so it is measured from the ray's origin.
    Vector3 onRay = ray.GetPoint(glm::length(world - ray.origin));
    EXPECT_NEAR(onRay.x, world.x, 1e-3);
    EXPECT_NEAR(onRay.y, world.y, 1e-3);
    EXPECT_NEAR(onRay.z, world.z, 1e-3);
}

} // namespace
