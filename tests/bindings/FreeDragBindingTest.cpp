// Free dragging, swipes and hiding an image from hits while dragging, driven by input scripts
// through the real event system: a drag moves its piece by the pointer's movement in canvas units
// divided by the screen-shape rate, lifts it and puts it back; a swipe calls once per step.
#include <string>
#include <vector>

#include "PointerScene.h"
#include "bindings/QelBindDrag.h"
#include "bindings/QelBindSlideMoveFunction.h"
#include "bindings/QelDragItemHideRay.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/CanvasScalerAdjust.h"
#include "engine/ui/Image.h"

namespace qel::testing {
namespace {

// Builds a small tray panel from JSON, drives the drag and swipe components on its child, and
// compares their effect with a journal kept in Lua. The constructor creates the journal and Tray
// places the panel. The first test calls its component directly; the others play a pointer script
// and stop at chosen frames to look during or after the gesture. PlayInput and RunUntil count the
// same frames, so a change to a script's timing must be carried over to the checks that follow it.
class FreeDragBindingTest : public PointerScene {
protected:
    FreeDragBindingTest()
    {
        // The callbacks share one function that joins its arguments with commas. A call without
        // arguments is written as 'none', which tells it apart from a call given an empty string.
        Lua(R"(calls = {}
            Tray = { note = function(...) calls[#calls + 1] = select('#', ...) == 0 and 'none' or table.concat({...}, ',') end }
            Tray.onBegin = Tray.note Tray.onStep = Tray.note Tray.onHide = Tray.note)");
    }

    // The tray panel with one child, whose components follow its rect transform and image.
    engine::GameObject& Tray(const std::string& child, const std::string& rect, const std::string& components)
    {
        // Doubled braces are literal JSON braces to fmt. The components text lands inside an array
        // as it stands, so a caller may pass several objects separated by commas. The order of the
        // children matters: the one under test has sibling index 0, and the drag test checks that
        // index once the piece is back.
        return Place(fmt::format(
            R"({{"name": "Tray", "components": [{0}, {{"type": "QelBindingRoot"}}],
              "children": [{{"name": "{1}", "components": [{2}, {{"type": "Image"}}, {3}]}},
                           {{"name": "Shade", "components": [{4}, {{"type": "Image"}}]}},
                           {{"name": "Lifted", "components": [{0}]}}]}})",
            Stretched, child, rect, components, Rect(100, 100, 50, 50)));
    }

    std::vector<std::string> Calls() { return Lua<std::vector<std::string>>("return calls"); }
};

TEST_F(FreeDragBindingTest, RateFollowsTheScreensShape)
{
    engine::GameObject& tray = Tray("Piece", Rect(400, 400, 100, 100), R"({"type": "QelBindDrag"})");
    auto& drag = *tray.get_transform().Find("Piece")->GetComponent<QelBindDrag>();
    // The two 4:3 screens expect 4/3, which is also 16:9 divided by 4:3. The last screen is wider
    // than 16:9 and still expects 1.
    const struct {
        int width, height;
        float rate;
    } screens[] = {{1920, 1080, 1}, {1600, 1200, 1.3333334f}, {2048, 1536, 1.3333334f}, {2340, 1080, 1}};
    for (const auto& s : screens) {
        engine::Screen::SetSize(s.width, s.height);
        // Called directly, so the test need not run the second of frames that the drag test waits
        // for its rate.
        drag.SizeAdjust();
        EXPECT_FLOAT_EQ(drag.rate, s.rate) << s.width << " x " << s.height;
    }
}

TEST_F(FreeDragBindingTest, ADragAt1600x1200MovesByThePointerInCanvasUnitsOverTheRate)
{
    engine::Screen::SetSize(1600, 1200);
    auto& scaler = canvas->get_gameObject().AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The expected distance uses the width ratio: 1600 / 1920 makes 100 pixels of pointer movement
    // 120 canvas units, and the rate then reduces these to 90, added to the starting 400.
    scaler.referenceResolution = {1920, 1080};
    // Drags divide by the factor the adjuster publishes.
    auto& adjust = canvas->get_gameObject().AddComponent<CanvasScalerAdjust>();
    adjust.CanvasScaler = scaler;
    adjust.mCanvas = *canvas;
    engine::GameObject& tray = Tray("Piece", Rect(400, 400, 100, 100),
                                    R"({"type": "QelBindDrag", "FunctionName": "onBegin", "Parmer": 7, "IsHideRay": true,
                                        "DragRect": {"ref": "Tray/Piece", "component": "RectTransform"},
                                        "DragParent": {"ref": "Tray/Lifted", "component": "RectTransform"}})");
    engine::Transform& piece = *tray.get_transform().Find("Piece");
    auto& drag = *piece.GetComponent<QelBindDrag>();
    // Starts at frame 80 because the rate must already be set when the drag begins.
    PlayInput(R"({"frame": 80, "action": "drag", "path": "Canvas/Tray/Piece", "offset": [100, 0], "frames": 2})");
    RunUntil(79);
    EXPECT_FLOAT_EQ(drag.rate, 1.3333334f); // set a second after the piece was enabled
    RunUntil(82);
    EXPECT_EQ(piece.get_parent()->get_gameObject().get_name(), "Lifted");
    EXPECT_FALSE(piece.GetComponent<engine::Image>()->raycastTarget);
    RunUntil(84);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"7"}));
    EXPECT_EQ(piece.get_parent(), &tray.get_transform());
    // Back in its old place ahead of Shade and Lifted; appending it to the tray would give 2.
    EXPECT_EQ(piece.GetSiblingIndex(), 0);
    EXPECT_TRUE(piece.GetComponent<engine::Image>()->raycastTarget);
    // 100 pixels / (1600 / 1920) / 1.3333334
    EXPECT_NEAR(dynamic_cast<engine::RectTransform&>(piece).anchoredPosition.x, 490, 1e-3);
}

TEST_F(FreeDragBindingTest, ASwipeCallsOncePerStepHoweverFarOneEventGoes)
{
    Tray("Swipe", Rect(960, 540, 400, 200), R"({"type": "QelBindSlideMoveFunction", "FunctionName": "onStep"})");
    // The pointer goes +15, +120, -60 and -30 pixels. The journal expects one entry with the sign
    // of each direction, so the long jump of 120 counts once.
    PlayInput(R"({"frame": 5, "action": "move", "x": 960, "y": 540}
{"frame": 5, "action": "press"}
{"frame": 6, "action": "move", "x": 975, "y": 540}
{"frame": 7, "action": "move", "x": 1095, "y": 540}
{"frame": 8, "action": "move", "x": 1035, "y": 540}
{"frame": 9, "action": "move", "x": 1005, "y": 540}
{"frame": 10, "action": "release"})");
    RunUntil(11);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"1", "-1"}));
}

TEST_F(FreeDragBindingTest, AHiddenImageLetsHitsThroughOnlyWhileThePieceIsDragged)
{
    // The drag component has no FunctionName here, so what reaches the journal comes from the
    // hiding component beside it. Shade is a sibling of the piece, not the image being dragged.
    engine::GameObject& tray =
        Tray("Piece", Rect(400, 400, 100, 100),
             R"({"type": "QelBindDrag", "DragRect": {"ref": "Tray/Piece", "component": "RectTransform"}},
                {"type": "QelDragItemHideRay", "FunctionName": "onHide",
                 "HideImage": {"ref": "Tray/Shade", "component": "Image"}})");
    auto& shade = *tray.get_transform().Find("Shade")->GetComponent<engine::Image>();
    PlayInput(R"({"frame": 5, "action": "drag", "path": "Canvas/Tray/Piece", "offset": [200, 0], "frames": 4})");
    RunUntil(7);
    EXPECT_FALSE(shade.raycastTarget);
    RunUntil(11);
    EXPECT_TRUE(shade.raycastTarget);
    // One call without arguments for the whole drag, although the flag changed twice.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"none"}));
}

} // namespace
} // namespace qel::testing
