// The panel components on their own: the canvas panel's event camera on every enable, the float
// panel's placement and size, and a panel's own Close through the layer manager.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "ui/CanvasPanel.h"
#include "ui/FloatPanel.h"
#include "ui/UILuaPanel.h"

namespace qel {
namespace {

class PanelComponentsTest : public ::testing::Test {
protected:
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
};

TEST_F(PanelComponentsTest, ACanvasPanelSetsItsCanvasEventCameraWheneverItIsEnabled)
{
    engine::GameObject& mainObject = engine::GameObject::Create("Main Camera");
    mainObject.tag = "MainCamera";
    auto& main = mainObject.AddComponent<engine::Camera>();
    engine::GameObject& other = engine::GameObject::Create("Other");
    auto& preset = other.AddComponent<engine::Camera>();

    engine::GameObject& object = engine::GameObject::Create("Panel");
    object.SetActive(false);
    auto& canvas = object.AddComponent<engine::Canvas>();
    auto& panel = object.AddComponent<CanvasPanel>();
    canvas.worldCamera = &preset;
    object.SetActive(true);
    EXPECT_EQ(canvas.worldCamera.Get(), &preset); // None leaves it
    panel.EventCamera = EmCameraType::MainCamera;
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(canvas.worldCamera.Get(), &main);
    panel.EventCamera = EmCameraType::UICamera;
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(canvas.worldCamera.Get(), nullptr); // no layer manager, so no UI camera
    EXPECT_FALSE(panel.get_IsCreated());
    panel.Create();
    EXPECT_FALSE(panel.get_IsCreated()); // its Create does nothing
}

TEST_F(PanelComponentsTest, AFloatPanelKeepsItsHeightWithoutTextsAndPlacesItself)
{
    engine::GameObject& object = engine::GameObject::Create("Tip");
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {200, 40};
    auto& panel = object.AddComponent<FloatPanel>();
    panel.Init({});
    EXPECT_EQ(panel.defHeight, 0);
    panel.Init({"title", "body"});
    EXPECT_EQ(panel.defHeight, 40);
    rect.sizeDelta = {200, 90};
    panel.SetContentSize(); // the entries are empty: only the height without texts
    EXPECT_EQ(rect.sizeDelta, engine::Vector2(200, 40));
    panel.SetPosition(12, -3);
    EXPECT_EQ(rect.anchoredPosition, engine::Vector2(12, -3));
}

TEST_F(PanelComponentsTest, APanelClosingWithoutALayerManagerFailsNamingIt)
{
    auto& panel = engine::GameObject::Create("Quiz").AddComponent<UILuaPanel>();
    panel.Create();
    EXPECT_TRUE(panel.get_IsCreated());
    try {
        panel.Close();
        ADD_FAILURE() << "closed without a layer manager";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Quiz"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace qel
