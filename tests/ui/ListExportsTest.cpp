// The lists, grids and screen adaptation as scripts see them: the exported members, hot patches
// that answer native callers until cleared, and the classes that stay outside the script
// interface.
#include <string>

#include "../binding/ListFixture.h"
#include "binding/QelBindGrid.h"
#include "ui/CanvasScalerAdjust.h"
#include "ui/QelGrid2D.h"
#include "ui/UIItemList.h"
#include "ui/UIObject.h"
#include "ui/WidgetExports.h"
#include "ui/WidgetTypes.h"

namespace qel::testing {
namespace {

// Runs short Lua chunks against the native table and compares their results with what C++ callers
// see. Listing the widget classes has no effect on an environment that is already running, so the
// constructor lists them first and then restarts it. The tests pass objects to scripts as globals,
// call them from Lua, and replace native methods with Lua functions.
class ListExportsTest : public ListTest {
protected:
    // The environment again, now that the widget classes are listed too.
    ListExportsTest()
    {
        ListWidgetClasses();
        LuaLoader::DisposeLuaEnv();
        LuaLoader::StartLuaEnv();
    }
};

TEST_F(ListExportsTest, ScriptsReachTheListAndScreenClasses)
{
    EXPECT_EQ(Lua<int>("return native.QelBindGrid.EmGrid.Vertical"), 2);
    EXPECT_EQ(Lua<float>("return native.CanvasScalerAdjust.ScaleFactor"), 1.0f);
    for (const char* listed : {"QelBindItemList", "QelItemPool", "QelBindGrid", "QelGrid2D", "UIItemList", "UIItemCommon",
                               "ItemBehaviourHelper", "ItemEventInterface", "UIObject", "GridChild", "CanvasScalerAdjust",
                               "AutomaticContent"})
        EXPECT_TRUE(Lua<bool>(std::string("return native.") + listed + " ~= nil")) << listed;
    // These classes must read as nil, so that scripts do not come to depend on them.
    for (const char* unlisted : {"DragPanelSizeAdjust", "RefreshLayout", "ItemBehaviourInterface"})
        EXPECT_TRUE(Lua<bool>(std::string("return native.") + unlisted + " == nil")) << unlisted;

    engine::GameObject& object = Inactive("Card");
    // Active in itself but still under an inactive Card, so it comes alive together with the
    // index.
    Inactive("Icon", &object).SetActive(true);
    auto& index = object.AddComponent<UIObject>();
    object.SetActive(true);
    LuaLoader::get_LuaEnv()->Globals().Set("card", &index);
    EXPECT_EQ(Lua<std::string>("return card:GetObject('Icon').name"), "Icon");
}

TEST_F(ListExportsTest, PatchedGridOperationsAnswerNativeCallers)
{
    engine::GameObject& object = Inactive("Grid");
    Rect(object, {400, 300});
    auto& grid = object.AddComponent<QelBindGrid>();
    object.SetActive(true);
    LuaLoader::get_LuaEnv()->Globals().Set("grid", &grid);
    // The patch replaces the method for native callers too: the C++ call below gets 42 from Lua.
    Lua("native.hotfix(native.QelBindGrid, 'GetCurScrollPerLineIndex', function(self) return 42 end)");
    EXPECT_EQ(grid.GetCurScrollPerLineIndex(), 42);
    // This method returns nothing, so the patch stores its argument in a Lua global that the test
    // reads back.
    Lua("native.hotfix(native.QelBindGrid, 'SelectIndex', function(self, i) selected = i end)");
    grid.SelectIndex(7);
    EXPECT_EQ(Lua<int>("return selected"), 7);
    // Passing nil removes the patch, and the native method answers again with 0 for this empty
    // grid.
    Lua("native.hotfix(native.QelBindGrid, 'GetCurScrollPerLineIndex', nil)");
    EXPECT_EQ(grid.GetCurScrollPerLineIndex(), 0);
    // A property is patched under its getter's name. The getter is static, so the function takes
    // no self.
    Lua("native.hotfix(native.CanvasScalerAdjust, 'get_ScaleFactor', function() return 2 end)");
    EXPECT_EQ(CanvasScalerAdjust::get_ScaleFactor(), 2.0f);
    Lua("native.hotfix(native.CanvasScalerAdjust, 'get_ScaleFactor', nil)");
    EXPECT_EQ(CanvasScalerAdjust::get_ScaleFactor(), 1.0f);
}

} // namespace
} // namespace qel::testing
