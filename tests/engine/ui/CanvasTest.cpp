/*
 * Checks how a canvas turns its own units into screen pixels: through a CanvasScaler, through a
 * factor set by hand, and through a camera. UiTestScene supplies the canvas and the frames, and
 * RectTransformUtility reads the results back as screen points. A child's position and size are in
 * canvas units, so a screen pixel is such a value times the scale factor.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "UiTestScene.h"

using namespace qel::engine;
using qel::engine::test::UiTestScene;

namespace {

// One screen size with the factor it should give. A match of 0 follows the width alone, 1 the
// height alone.
struct ScaleCase {
    int width, height;
    float match;
    float factor;
};

class ScaleFactorTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleFactorTest, FollowsTheScreenSize)
{
    const ScaleCase c = GetParam();
    UiTestScene ui;
    Screen::SetSize(c.width, c.height);
    auto& scaler = ui.canvas->get_gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    scaler.matchWidthOrHeight = c.match;
    // The scaler's settings are applied by running a frame, so the factor is read after it.
    ui.Frame();
    EXPECT_NEAR(ui.canvas->get_scaleFactor(), c.factor, 1e-4);
    // The root rectangle is the screen in canvas units: 2048 by 1536 at 1.0667 becomes 1920 by
    // 1440.
    const Vector2 root = *ui.canvas->get_rectTransform().rootSize;
    EXPECT_NEAR(root.x, static_cast<float>(c.width) / c.factor, 1e-2);
    EXPECT_NEAR(root.y, static_cast<float>(c.height) / c.factor, 1e-2);
}

// The last case blends both ratios, 960 / 1920 = 0.5 and 1080 / 1080 = 1. The result is their
// geometric mean, sqrt(0.5) = 0.7071, not the average of 0.75.
INSTANTIATE_TEST_SUITE_P(Screens, ScaleFactorTest,
                         ::testing::Values(ScaleCase{2340, 1080, 1, 1.0f}, ScaleCase{2048, 1536, 0, 1.0666667f},
                                           ScaleCase{1920, 1080, 0, 1.0f}, ScaleCase{960, 1080, 0.5f, 0.70710677f}));

TEST(CanvasTest, AScaledCanvasMapsItsChildrenOntoScreenPixels)
{
    UiTestScene ui;
    Screen::SetSize(3840, 2160);
    ui.canvas->set_scaleFactor(2);
    GameObject& box = UiTestScene::AddRect(ui.canvas->get_gameObject(), "Box", {100, 100}, {50, 50});
    auto& rect = dynamic_cast<RectTransform&>(box.get_transform());
    const Vector2 centre = RectTransformUtility::ScreenCentre(rect);
    // Twice the 100 units at which the box was placed.
    EXPECT_FLOAT_EQ(centre.x, 200);
    EXPECT_FLOAT_EQ(centre.y, 200);
    // The side of 50 units covers 100 pixels, from 150 to 250, so 249 is inside and 251 outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {249, 249}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {251, 200}));
}

TEST(CanvasTest, ACameraCanvasIsSeenThroughItsCamera)
{
    UiTestScene ui;
    GameObject& cameraObject = GameObject::Create("UICamera");
    // Moved back from the origin to show that the canvas follows the camera's view.
    cameraObject.get_transform().localPosition = {0, 0, -50};
    auto& camera = cameraObject.AddComponent<Camera>();
    ui.canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    ui.canvas->worldCamera = &camera;
    GameObject& box = UiTestScene::AddRect(ui.canvas->get_gameObject(), "Box", {1500, 300}, {100, 100});
    auto& rect = dynamic_cast<RectTransform&>(box.get_transform());
    const Vector2 centre = RectTransformUtility::ScreenCentre(rect);
    // Although the canvas is projected through the camera, a child lands on the same pixels as its
    // canvas position. The tolerance allows for the projection's rounding.
    EXPECT_NEAR(centre.x, 1500, 1e-2);
    EXPECT_NEAR(centre.y, 300, 1e-2);
    // The box spans 1450 to 1550 in x, so 1540 hits and 1560 misses.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {1540, 340}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {1560, 300}));
}

} // namespace
