// The layer manager, the ring and the gradient as scripts see them: their members under `native`,
// and hot patches that take over native calls until they are cleared.
#include <string>

#include <gtest/gtest.h>

#include "../lua/ScriptError.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "lua/LuaEnv.h"
#include "ui/Annulus.h"
#include "ui/LayerManager.h"
#include "ui/OnPointerEventSetObjActive.h"
#include "ui/TextAutoSetTime.h"
#include "ui/UIGradient.h"
#include "ui/WidgetExports.h"

namespace qel {
namespace {

// Puts a ring and a layer manager into a Lua environment and works on them from both sides:
// scripts read or patch through native, and C++ calls then show which body ran. A patch belongs to
// the class, so the tests that set one clear it with nil and repeat the call to see the native
// behaviour return.
class WidgetExportsTest : public ::testing::Test {
protected:
    WidgetExportsTest()
    {
        auto& object = engine::GameObject::Create("Ring");
        object.AddComponent<engine::RectTransform>().sizeDelta = {40, 40};
        ring = &object.AddComponent<Annulus>();
        env.Globals().Set("ring", ring);
    }

    // The comma expression runs the listing during member initialisation. It has to stay above env
    // so that the classes are listed before the environment is created.
    bool listed = (ListWidgetClasses(), true);
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    lua::LuaEnv env;
    // Created after the runtime and the environment, as the order of the members decides.
    LayerManager& manager = engine::GameObject::Create("UI").AddComponent<LayerManager>();
    Annulus* ring = nullptr;
};

TEST_F(WidgetExportsTest, ScriptsReadTheManagerAndTheWidgets)
{
    manager.MsgPanelList = {"TipsPanel"};
    ring->set_fillAmount(0.25f);
    env.Globals().Set("gradient", &ring->get_gameObject().AddComponent<UIGradient>());

    EXPECT_EQ(env.DoString<LayerManager*>("return native.LayerManager.Ins"), &manager);
    // Lists are indexed from 1 in scripts, so this is the first element of MsgPanelList.
    EXPECT_EQ(env.DoString<std::string>("return native.LayerManager.Ins.MsgPanelList[1]"), "TipsPanel");
    EXPECT_EQ(env.DoString<float>("return ring.fillAmount"), 0.25f);
    EXPECT_EQ(env.DoString<int>("return native.Annulus.OriginType.Top"), 2);
    EXPECT_EQ(env.DoString<float>("return gradient.Angle"), -90.0f);
    // A sprite has no script conversion, so the ring's image is not among its members.
    EXPECT_NE(lua::testing::ErrorOf(env, "return ring.image").find("Annulus has no member 'image'"), std::string::npos);
}

TEST_F(WidgetExportsTest, APatchedManagerPropertyTakesTheNativeWriteUntilCleared)
{
    // The patch names the setter itself and receives the object as self; it stores the value in a
    // Lua global instead of the property.
    env.DoString("native.hotfix(native.LayerManager, 'set_HotType', function(self, value) written = value end)");
    manager.set_HotType(1);
    EXPECT_EQ(env.Globals().Get<int>("written"), 1);
    // Still the initial value, which shows that the patch ran in place of the native setter and
    // not in addition to it.
    EXPECT_EQ(manager.get_HotType(), 0);

    env.DoString("native.hotfix(native.LayerManager, 'set_HotType', nil)");
    manager.set_HotType(1);
    EXPECT_EQ(manager.get_HotType(), 1);
}

TEST_F(WidgetExportsTest, APatchedStaticAnswersTheRingsOwnCalls)
{
    env.DoString("native.hotfix(native.Annulus, 'OriginRadian', function(origin) return origin + 0.5 end)");
    ring->set_originType(Annulus::OriginType::Top);
    // Top reaches the script as the number 2, and the patch returns 2 + 0.5. The setter itself is
    // not patched: it is its inner call to OriginRadian that the script answers.
    EXPECT_FLOAT_EQ(ring->m_originRadian, 2.5f);

    env.DoString("native.hotfix(native.Annulus, 'OriginRadian', nil)");
    ring->set_originType(Annulus::OriginType::Right);
    EXPECT_FLOAT_EQ(ring->m_originRadian, 3.1415927f);
}

TEST_F(WidgetExportsTest, APatchedGradientConstructorRunsOnEveryNewGradient)
{
    env.DoString("native.hotfix(native.UIGradient, '.ctor', function(self) self.Angle = 30 end)");
    // The constructor patch has the last word over the initial angle of -90.
    EXPECT_EQ(ring->get_gameObject().AddComponent<UIGradient>().Angle, 30.0f);

    env.DoString("native.hotfix(native.UIGradient, '.ctor', nil)");
    EXPECT_EQ(ring->get_gameObject().AddComponent<UIGradient>().Angle, -90.0f);
}

TEST_F(WidgetExportsTest, TheDateTextAndTheHoverSwitchAreSeenAndPatched)
{
    auto& date = ring->get_gameObject().AddComponent<TextAutoSetTime>();
    env.Globals().Set("date", &date);
    // Scripts reach the enum through the class that uses it, while C++ names it directly as
    // TimeType.
    env.DoString("date.TimeOffset = '-1'; date.MyTimeType = native.TextAutoSetTime.TimeType.Day");
    EXPECT_EQ(date.MyTimeType, TimeType::Day);
    EXPECT_EQ(date.TimeOffset, "-1");

    auto& hover = ring->get_gameObject().AddComponent<OnPointerEventSetObjActive>();
    auto& open = engine::GameObject::Create("Open");
    hover.OpenObjs = {&open};
    // The script body only records the argument and leaves OpenObjs alone.
    env.DoString("native.hotfix(native.OnPointerEventSetObjActive, 'SetHovered', function(self, on) hovered = on end)");
    hover.SetHovered(false);
    EXPECT_FALSE(env.Globals().Get<bool>("hovered"));
    // The object is still active because the native body was skipped; the same call after the
    // patch is cleared switches it off.
    EXPECT_TRUE(open.get_activeSelf());
    env.DoString("native.hotfix(native.OnPointerEventSetObjActive, 'SetHovered', nil)");
    hover.SetHovered(false);
    EXPECT_FALSE(open.get_activeSelf());
}

} // namespace
} // namespace qel
