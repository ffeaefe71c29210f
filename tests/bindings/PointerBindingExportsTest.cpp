// The pointer bindings as scripts see them: their enumerations, a method scripts call, and hot
// patches that take the place of the native bodies for native callers too.
#include <string>
#include <vector>

#include "PointerScene.h"
#include "binding/QelItemRoot.h"
#include "bindings/QelBindDrag.h"
#include "bindings/QelBindDragEx.h"

namespace qel::testing {
namespace {

// Builds a board over the table Board and hands its drag binding and two rectangles to Lua as
// globals, so that a test can call the same native object from script and from C++ and compare the
// answers. Patches belong to the class in the shared environment, so the tests remove those they
// install.
class PointerBindingExportsTest : public PointerScene {
protected:
    PointerBindingExportsTest()
    {
        Lua("Board = {}");
        // A and B are 100 wide and 50 apart along x, so they overlap by half their width. Doubled
        // braces are literal JSON braces; the single pairs take the rectangles in order.
        board = &Place(fmt::format(
            R"({{"name": "Board", "components": [{}, {{"type": "QelBindingRoot"}}, {{"type": "QelBindDragEx"}}],
              "children": [{{"name": "A", "components": [{}]}}, {{"name": "B", "components": [{}]}},
                           {{"name": "Piece", "components": [{}, {{"type": "Image"}}, {{"type": "QelBindDrag"}}]}}]}})",
            Stretched, Rect(100, 100, 100, 100), Rect(150, 100, 100, 100), Rect(500, 500, 10, 10)));
        runtime.Frame();
        const lua::LuaTable globals = LuaLoader::get_LuaEnv()->Globals();
        globals.Set("dragEx", board->GetComponent<QelBindDragEx>());
        globals.Set("rectA", &RectOf(*board, "A"));
        globals.Set("rectB", &RectOf(*board, "B"));
    }
    engine::GameObject* board = nullptr;
};

TEST_F(PointerBindingExportsTest, TheEnumerationsAreSeenUnderTheirBindings)
{
    // Scripts may hold these as plain numbers, so reordering the enumerators would break them.
    EXPECT_EQ(Lua<int>("return native.QelBindIPointerInterface.EmPointerEventType.PointerUp"), 2);
    EXPECT_EQ(Lua<int>("return native.QelBindObject2DEvent.EmEventType.KeyCodeUp"), 16);
}

TEST_F(PointerBindingExportsTest, ScriptsTestOverlapsAndPatchesAnswerNativeCallers)
{
    auto& dragEx = *board->GetComponent<QelBindDragEx>();
    engine::RectTransform& a = RectOf(*board, "A");
    engine::RectTransform& b = RectOf(*board, "B");
    Lua("overlap = dragEx:IsRectTransformOverlap(rectA, rectB)");
    EXPECT_TRUE(Lua<bool>("return overlap"));
    // The rectangles do overlap, so false can come from nowhere but the patch. The Lua function
    // gets the instance first, then the arguments.
    Lua("native.hotfix(native.QelBindDragEx, 'IsRectTransformOverlap', function(self, r1, r2) return false end)");
    EXPECT_FALSE(dragEx.IsRectTransformOverlap(&a, &b));
    // Passing nil takes the patch away, and the native body answers again.
    Lua("native.hotfix(native.QelBindDragEx, 'IsRectTransformOverlap', nil)");
    EXPECT_TRUE(dragEx.IsRectTransformOverlap(&a, &b));

    auto& drag = *board->get_transform().Find("Piece")->GetComponent<QelBindDrag>();
    // The patch writes to the native field through self, so the value 3 is still there after the
    // patch is gone.
    Lua("native.hotfix(native.QelBindDrag, 'SizeAdjust', function(self) self.rate = 3 end)");
    drag.SizeAdjust();
    Lua("native.hotfix(native.QelBindDrag, 'SizeAdjust', nil)");
    EXPECT_FLOAT_EQ(drag.rate, 3);
}

TEST_F(PointerBindingExportsTest, EveryBindingCarriesHotPatchSlots)
{
    const std::vector<std::pair<std::string, std::string>> methods = {
        {"QelBindDragEx", "UpdateView"},          {"QelBindDrag", "SizeAdjust"},
        {"QelDragItemHideRay", "UpdateView"},     {"QelBindDragArrow", "Update"},
        {"QelBindDragReset", "UpdateView"},       {"QelBindSlideMoveFunction", "UpdateView"},
        {"QelBindIPointerInterface", "UpdateView"}, {"QelBindObject2DEvent", "OnMouseDown"},
        {"QelBindWorldClick", "OnMouseDown"},     {"QelBindCollisionEvent", "OnTriggerEnter"},
        {"QelBindButtonEvent", "UpdateView"},     {"QelBindModelClickEnabled", "UpdateView"},
        {"QelBindInputControl", "Update"},
    };
    // Patch and removal run in one chunk, so no empty body stays behind for the next row.
    for (const auto& [cls, method] : methods)
        EXPECT_NO_THROW(Lua(fmt::format("native.hotfix(native.{0}, '{1}', function() end) native.hotfix(native.{0}, '{1}', nil)",
                                        cls, method)))
            << cls << "." << method;
    // An unknown method name throws, which is what gives the loop above its meaning: a method
    // without a slot would fail there.
    EXPECT_ANY_THROW(Lua("native.hotfix(native.QelBindDrag, 'NoSuchMethod', function() end)"));
}

} // namespace
} // namespace qel::testing
