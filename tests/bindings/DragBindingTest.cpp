// Dragging pieces into slots through the real event system, driven by an input script: slots are
// taken lowest first, a piece dropped on the area again snaps back and calls nothing, a piece
// dropped outside frees its slot and goes home, and the end call reports the right slot and
// whether every slot is taken.
#include <string>
#include <vector>

#include "PointerScene.h"
#include "bindings/QelBindDragEx.h"
#include "engine/ContentLoadError.h"
#include "engine/ui/EventTrigger.h"

namespace qel::testing {
namespace {

std::string Ref(const std::string& path)
{
    return fmt::format(R"({{"ref": "Quiz/{}", "component": "RectTransform"}})", path);
}

// Begin drag, drag and end drag entries of one piece, all calling on<piece>.
std::string Entries(const std::string& piece, int rightIndex)
{
    std::string json;
    for (int type : {13, 5, 14})
        json += fmt::format(R"({}{{"Source": {}, "TargetDrag": {}, "Targets": [{}, {}, {}], "RightIndex": {},
            "Type": {}, "CallLuaFunc": "on{}"}})",
                            json.empty() ? "" : ",", Ref(piece), Ref("Area"), Ref("S0"), Ref("S1"), Ref("S2"),
                            rightIndex, type, piece);
    return json;
}

std::string Child(const std::string& name, const std::string& rect, bool image)
{
    return fmt::format(R"({{"name": "{}", "components": [{}{}]}})", name, rect, image ? R"(, {"type": "Image"})" : "");
}

class DragBindingTest : public PointerScene {
protected:
    DragBindingTest()
    {
        // Consecutive equal calls are noted once, so a drag's many "Drag" calls read as one.
        Lua(R"(calls = {} Quiz = {}
            for _, name in ipairs({'A', 'B', 'C'}) do
                Quiz['on' .. name] = function(...)
                    local call = name .. ':' .. table.concat({...}, ',')
                    if calls[#calls] ~= call then calls[#calls + 1] = call end
                end
            end)");
        // Slots and area carry no image, so that presses land on the pieces.
        quiz = &Place(fmt::format(
            R"({{"name": "Quiz", "components": [{}, {{"type": "QelBindingRoot"}},
                {{"type": "QelBindDragEx", "ConfigArrary": [{}, {}, {}]}}],
              "children": [{}, {}, {}, {}, {}, {}, {}]}})",
            Stretched, Entries("A", 0), Entries("B", 1), Entries("C", 0), Child("Area", Rect(1400, 540, 600, 300), false),
            Child("S0", Rect(1250, 540, 100, 100), false), Child("S1", Rect(1400, 540, 100, 100), false),
            Child("S2", Rect(1550, 540, 100, 100), false), Child("A", Rect(300, 800, 100, 100), true),
            Child("B", Rect(300, 540, 100, 100), true), Child("C", Rect(300, 280, 100, 100), true)));
        drag = quiz->GetComponent<QelBindDragEx>();
    }

    engine::Vector2 At(const std::string& path) { return engine::Vector2(RectOf(*quiz, path).get_position()); }
    std::vector<std::string> Calls() { return Lua<std::vector<std::string>>("return calls"); }

    engine::GameObject* quiz = nullptr;
    QelBindDragEx* drag = nullptr;
};

TEST_F(DragBindingTest, PiecesTakeTheLowestFreeSlotsAndReportTheirAnswer)
{
    PlayInput(R"({"frame": 5, "action": "drag", "path": "Canvas/Quiz/A", "to": "Canvas/Quiz/Area", "frames": 4}
{"frame": 15, "action": "drag", "path": "Canvas/Quiz/B", "to": "Canvas/Quiz/Area", "frames": 4}
{"frame": 25, "action": "drag", "path": "Canvas/Quiz/C", "to": "Canvas/Quiz/Area", "frames": 4})");
    RunUntil(7);
    // Half way: the piece has moved with the pointer.
    EXPECT_EQ(At("A"), engine::Vector2(850, 670));
    RunUntil(11);
    EXPECT_EQ(At("A"), At("S0"));
    EXPECT_EQ(drag->CurrentDragState, (std::vector<bool>{true, false, false}));
    RunUntil(21);
    EXPECT_EQ(At("B"), At("S1"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A:BeginDrag", "A:Drag", "A:true,false", "B:BeginDrag", "B:Drag",
                                                 "B:true,false"}));
    RunUntil(31);
    EXPECT_EQ(At("C"), At("S2"));
    EXPECT_EQ(Calls().back(), "C:false,true");
    EXPECT_TRUE(Logged("false/true"));
    EXPECT_EQ(drag->ConfigArrary[8].CurrentIndex, 2);
    EXPECT_TRUE(drag->ConfigArrary[8].SourceIsDrag);
}

TEST_F(DragBindingTest, AFingerDragsAPieceIntoItsSlotAsTheMouseDoes)
{
    PlayInput(R"({"frame": 5, "action": "touch_begin", "path": "Canvas/Quiz/A", "finger": 2}
{"frame": 7, "action": "touch_move", "x": 850, "y": 670, "finger": 2}
{"frame": 9, "action": "touch_move", "path": "Canvas/Quiz/Area", "finger": 2}
{"frame": 10, "action": "touch_end", "finger": 2})",
              true);
    RunUntil(8);
    EXPECT_EQ(At("A"), engine::Vector2(850, 670));
    RunUntil(12);
    EXPECT_EQ(At("A"), At("S0"));
    EXPECT_EQ(drag->CurrentDragState, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A:BeginDrag", "A:Drag", "A:true,false"}));
}

TEST_F(DragBindingTest, APieceDroppedAgainSnapsBackAndOneDroppedOutsideGoesHome)
{
    PlayInput(R"({"frame": 5, "action": "drag", "path": "Canvas/Quiz/A", "to": "Canvas/Quiz/Area", "frames": 4}
{"frame": 15, "action": "drag", "path": "Canvas/Quiz/A", "to": "Canvas/Quiz/Area", "frames": 4}
{"frame": 25, "action": "drag", "path": "Canvas/Quiz/A", "to_x": 300, "to_y": 100, "frames": 4})");
    RunUntil(21);
    EXPECT_EQ(At("A"), At("S0"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A:BeginDrag", "A:Drag", "A:true,false", "A:BeginDrag", "A:Drag"}));
    RunUntil(31);
    EXPECT_EQ(At("A"), engine::Vector2(300, 800));
    EXPECT_EQ(drag->CurrentDragState, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(drag->ConfigArrary[2].SourceIsDrag);
    // The answer still compares the slot the piece last sat in.
    EXPECT_EQ(Calls().back(), "A:true,false");
}

TEST_F(DragBindingTest, AnEntryJoinsAnEventKindThePiecesTriggerAlreadyHas)
{
    auto& trigger = RectOf(*quiz, "A").get_gameObject().AddComponent<engine::EventTrigger>();
    int earlier = 0;
    trigger.AddEntry(engine::EventTriggerType::BeginDrag).callback.AddListener([&](engine::PointerEventData&) { ++earlier; });
    PlayInput(R"({"frame": 5, "action": "drag", "path": "Canvas/Quiz/A", "to": "Canvas/Quiz/Area", "frames": 4})");
    RunUntil(11);
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(Calls().front(), "A:BeginDrag");
    EXPECT_EQ(trigger.triggers.size(), 3u); // begin (joined), drag, end
}

TEST_F(DragBindingTest, RectanglesOverlapOnlyWhenTheyShareMoreThanAnEdge)
{
    const struct {
        engine::Vector2 centre;
        engine::Vector2 size;
        bool overlaps;
    } cases[] = {
        {{1400, 540}, {600, 300}, true},   // the area itself
        {{1749, 540}, {100, 100}, true},   // 1 pixel inside on the right
        {{1750.5f, 540}, {101, 100}, false}, // touching on the right
        {{1050, 540}, {100, 100}, false},  // touching on the left
        {{1400, 740}, {100, 100}, false},  // touching the top
        {{1400, 340}, {100, 100}, false},  // touching the bottom
        {{1400, 341}, {100, 100}, true},
    };
    runtime.Frame();
    engine::RectTransform& probe = RectOf(*quiz, "S0");
    for (const auto& c : cases) {
        probe.anchoredPosition = c.centre;
        probe.sizeDelta = c.size;
        EXPECT_EQ(drag->IsRectTransformOverlap(&probe, &RectOf(*quiz, "Area")), c.overlaps)
            << c.centre.x << "," << c.centre.y;
    }
    EXPECT_THROW((void)drag->IsRectTransformOverlap(&probe, nullptr), std::invalid_argument);
}

TEST_F(DragBindingTest, AConfigEntryWithAnUnknownFieldIsALoadErrorNamingIt)
{
    try {
        Place(R"({"name": "Bad", "components": [{"type": "RectTransform"},
            {"type": "QelBindDragEx", "ConfigArrary": [{"Type": 13, "CallLuaFn": "x"}]}]})");
        FAIL() << "loaded";
    } catch (const engine::ContentLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("DragConfig has no field \"CallLuaFn\""), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace qel::testing
