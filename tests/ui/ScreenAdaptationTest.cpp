// Screen adaptation on real canvases: the match the screen's shape picks and the scale factor it
// publishes, the periodic check that disabling stops, the panel enlargement of narrow screens,
// and the layout refresh with the fitter's size-change callback.
#include <cmath>

#include <gtest/gtest.h>

#include "../binding/BindingFixture.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "session/SessionState.h"
#include "ui/AutomaticContent.h"
#include "ui/CanvasScalerAdjust.h"
#include "ui/DragPanelSizeAdjust.h"
#include "ui/RefreshLayout.h"

namespace qel::testing {
namespace {

class ScreenAdaptationTest : public BindingTest {
protected:
    ScreenAdaptationTest() { ResetScaleFactor(); }
    ~ScreenAdaptationTest() override
    {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
        ResetScaleFactor();
    }

    // The session's reset of the published factor, without the rest of a new session (the
    // fixture's Lua environment stays).
    static void ResetScaleFactor()
    {
        for (const SessionState::Entry& entry : SessionState::Entries())
            if (entry.name == "CanvasScalerAdjust::ScaleFactor")
                return entry.reset();
        FAIL() << "no session reset for CanvasScalerAdjust::ScaleFactor";
    }

    // Frames for that much game time at the runtime's 60 frames a second.
    void Seconds(double s)
    {
        for (int i = 0; i < static_cast<int>(std::ceil(s * 60)); ++i)
            runtime.Frame();
    }

    CanvasScalerAdjust& AdjustedCanvas()
    {
        engine::GameObject& object = Inactive("Canvas");
        object.AddComponent<engine::RectTransform>();
        auto& canvas = object.AddComponent<engine::Canvas>();
        scaler = &object.AddComponent<engine::CanvasScaler>();
        auto& adjust = object.AddComponent<CanvasScalerAdjust>();
        adjust.CanvasScaler = scaler;
        adjust.mCanvas = &canvas;
        object.SetActive(true);
        return adjust;
    }

    engine::CanvasScaler* scaler = nullptr;
};

TEST_F(ScreenAdaptationTest, TheScreenShapePicksTheMatchAndThePanelScale)
{
    const struct {
        int width, height;
        float match, factor, panelScale;
    } cases[] = {
        {2340, 1080, 1, 1, 1},
        {2048, 1536, 0, 2048.0f / 1920.0f, 1.3333334f},
        {1920, 1080, 0, 1, 1},
    };
    for (const auto& c : cases) {
        ResetScaleFactor();
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(CanvasScalerAdjust::get_ScaleFactor(), 1);
        CanvasScalerAdjust& adjust = AdjustedCanvas();
        engine::GameObject& panel = engine::GameObject::Create("Panel");
        panel.AddComponent<DragPanelSizeAdjust>();
        EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->referenceResolution, engine::Vector2(1920, 1080));
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.width;
        Seconds(0.9);
        EXPECT_EQ(panel.get_transform().localScale, engine::Vector3(1, 1, 1)) << c.width;
        Seconds(0.2);
        EXPECT_FLOAT_EQ(CanvasScalerAdjust::ScaleFactor, c.factor) << c.width;
        EXPECT_EQ(panel.get_transform().localScale, engine::Vector3(c.panelScale)) << c.width;
        engine::Object::Destroy(&adjust.get_gameObject());
        engine::Object::Destroy(&panel);
        runtime.Frame();
    }
}

TEST_F(ScreenAdaptationTest, DisablingStopsTheCheckAndEnablingRestartsItAfterASecond)
{
    engine::Screen::SetSize(2340, 1080);
    CanvasScalerAdjust& adjust = AdjustedCanvas();
    Seconds(1.1);
    ASSERT_EQ(CanvasScalerAdjust::ScaleFactor, 1);
    adjust.set_enabled(false);
    engine::Screen::SetSize(2048, 1536);
    Seconds(2.1);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1); // not checked while disabled
    EXPECT_EQ(CanvasScalerAdjust::ScaleFactor, 1);
    adjust.set_enabled(true);
    Seconds(0.9);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    Seconds(0.2);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);
    // The canvas took the old match in its last update: the factor lags one check behind.
    EXPECT_FLOAT_EQ(CanvasScalerAdjust::ScaleFactor, 1536.0f / 1080.0f);
    Seconds(1);
    EXPECT_FLOAT_EQ(CanvasScalerAdjust::ScaleFactor, 2048.0f / 1920.0f);
}

class Layout final : public RefreshLayout {
    QEL_CLASS(Layout, (RefreshLayout), (), (), ())
};

TEST_F(ScreenAdaptationTest, RefreshLayoutRebuildsWhenItsCheckHoldsAndTheFitterReportsTheNewSize)
{
    Lua("T = { grow = false }");
    QelBindingRoot& root = Root("T");
    engine::GameObject& object = Inactive("Row", &root.get_gameObject());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {50, 7};
    auto& text = object.AddComponent<engine::Text>();
    text.fontSize = 20;
    text.text = "abcd";
    auto& fitter = object.AddComponent<AutomaticContent>();
    fitter.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    int changes = 0;
    fitter.SizeChangeAct = [&] { ++changes; };
    auto& layout = object.AddComponent<Layout>();
    layout.Path = "grow";
    layout.CheckType = EmCheckType::Bool;
    layout.BoolValue = true;
    root.BindingList.emplace_back(layout);
    object.SetActive(true);
    runtime.Frame(); // Start: the first refresh
    EXPECT_EQ(rect.anchoredPosition, engine::Vector2(0, 7));
    EXPECT_EQ(rect.get_rect().width, 40);
    EXPECT_EQ(root.get_BindingCount(), 0); // it does not register itself
    root.Register(&layout);
    text.text = "abcdefgh";
    rect.anchoredPosition.x = 30;
    root.UpdateView(); // the check is false: nothing
    EXPECT_EQ(rect.anchoredPosition.x, 30);
    Lua("T.grow = true");
    root.UpdateView();
    EXPECT_EQ(rect.anchoredPosition.x, 0);
    EXPECT_EQ(rect.get_rect().width, 80);
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace qel::testing
