// The localisation as scripts see it: the manager's and the translating text's members under
// `native`, and hot patches that take over native calls until they are cleared. The language
// tables come from the main package, opened in editor simulation.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ConfigContentTest.h"
#include "config/ConfigExports.h"
#include "config/TextTranslate.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "lua/LuaEnv.h"

namespace qel {
namespace {

using namespace testing;

class ConfigExportsTest : public ConfigContentTest {
protected:
    void SetUp() override
    {
        ConfigContentTest::SetUp();
        Await(resources->CollectPath("Common"));
        ListConfigClasses();
        env.emplace();
    }
    void TearDown() override
    {
        env.reset();
        ConfigContentTest::TearDown();
    }

    // A label translating "title", started by the next frame.
    engine::Text& MakeLabel()
    {
        auto& object = engine::GameObject::Create("Label");
        object.AddComponent<engine::RectTransform>();
        auto& text = object.AddComponent<engine::Text>();
        translate = &object.AddComponent<TextTranslate>();
        translate->Key = "title";
        return text;
    }

    TextTranslate* translate = nullptr;
    // Made after the lists, which an environment reads when it is created.
    std::optional<lua::LuaEnv> env;
};

TEST_F(ConfigExportsTest, ScriptsReadTheManagerAndTheTranslatingTexts)
{
    MakeLabel();
    env->Globals().Set("label", translate);
    EXPECT_EQ(env->DoString<LanguageManager*>("return native.LanguageManager.Ins"), language);
    EXPECT_EQ(env->DoString<std::string>("return native.LanguageManager.Ins:Translate('title')"), "标题");
    EXPECT_EQ(env->DoString<int>("return native.LanguageManager.English"), 1);
    EXPECT_EQ(env->DoString<std::string>("return label.Key"), "title");
}

TEST_F(ConfigExportsTest, APatchedTranslationReachesTheNativeTextsUntilCleared)
{
    engine::Text& text = MakeLabel();
    env->DoString("native.hotfix(native.LanguageManager, 'Translate', function(self, key) return 'patched ' .. key end)");
    EXPECT_EQ(language->Translate("title"), "patched title");
    runtime.Frame();
    EXPECT_EQ(text.text, "patched title");

    env->DoString("native.hotfix(native.LanguageManager, 'Translate', nil)");
    translate->OnChange();
    EXPECT_EQ(text.text, "标题");
}

TEST_F(ConfigExportsTest, APatchedRefreshLeavesTheTextToTheScriptUntilCleared)
{
    engine::Text& text = MakeLabel();
    env->DoString("refreshed = 0; native.hotfix(native.TextTranslate, 'OnChange', function(self) refreshed = refreshed + 1 end)");
    runtime.Frame();
    EXPECT_EQ(env->DoString<int>("return refreshed"), 1);
    EXPECT_EQ(text.text, "");

    env->DoString("native.hotfix(native.TextTranslate, 'OnChange', nil)");
    translate->OnChange();
    EXPECT_EQ(text.text, "标题");
}

} // namespace
} // namespace qel
