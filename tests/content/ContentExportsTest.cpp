// The resource manager and the texture lists as scripts see them: their members under `native`,
// and hot patches that take over native calls until they are cleared. The main package is opened
// in editor simulation and indexed, as at start-up.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../lua/ScriptError.h"
#include "ContentTestSupport.h"
#include "content/ContentExports.h"
#include "content/TextureTemplate.h"
#include "lua/LuaEnv.h"

namespace qel {
namespace {

using namespace testing;

class ContentExportsTest : public ContentTest {
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        StartEditorSimulation();
        manager = &engine::GameObject::Create("Resources").AddComponent<ResourcesManager>();
        auto collect = manager->CollectPath("Common");
        PumpResult(runtime, collect);
        ListContentClasses();
        env.emplace();
    }
    void TearDown() override
    {
        env.reset();
        ContentTest::TearDown();
    }

    ResourcesManager* manager = nullptr;
    // Made after the lists, which an environment reads when it is created.
    std::optional<lua::LuaEnv> env;
};

TEST_F(ContentExportsTest, ScriptsReadTheManagerAndTheTextureLists)
{
    manager->BranchName = "A01";
    auto& textures = engine::GameObject::Create("Textures").AddComponent<TextureTemplate>();
    env->Globals().Set("textures", &textures);

    EXPECT_EQ(env->DoString<ResourcesManager*>("return native.ResourcesManager.Ins"), manager);
    EXPECT_EQ(env->DoString<std::string>("return native.ResourcesManager.Ins.BranchName"), "A01");
    EXPECT_EQ(env->DoString<std::string>("return native.ResourcesManager.Ins:GetPath('Panel')"), "Assets/Panel.prefab");
    EXPECT_EQ(env->DoString<std::string>("return native.ResourcesManager.ShortName('Assets/UI/Menu.prefab')"), "Menu");
    EXPECT_TRUE(env->DoString<bool>("return textures.enabled"));
    // Sprite lists have no script conversion, so they are not among the members.
    EXPECT_NE(lua::testing::ErrorOf(*env, "return textures.SpriteList").find("TextureTemplate has no member 'SpriteList'"), std::string::npos);
}

TEST_F(ContentExportsTest, APatchedLookUpAnswersTheNativeCallersUntilCleared)
{
    env->DoString("native.hotfix(native.ResourcesManager, 'GetPath', function(self, name) return 'Patched/' .. name end)");
    EXPECT_EQ(manager->GetPath("Panel"), "Patched/Panel");
    EXPECT_EQ(manager->GetPath("Unknown"), "Patched/Unknown");

    env->DoString("native.hotfix(native.ResourcesManager, 'GetPath', nil)");
    EXPECT_EQ(manager->GetPath("Panel"), "Assets/Panel.prefab");
    EXPECT_EQ(manager->GetPath("Unknown"), std::nullopt);
}

TEST_F(ContentExportsTest, APatchedTextureListConstructorRunsOnEveryNewList)
{
    env->DoString("made = 0; native.hotfix(native.TextureTemplate, '.ctor', function(self) made = made + 1 end)");
    engine::GameObject::Create("Textures").AddComponent<TextureTemplate>();
    EXPECT_EQ(env->DoString<int>("return made"), 1);

    env->DoString("native.hotfix(native.TextureTemplate, '.ctor', nil)");
    engine::GameObject::Create("More").AddComponent<TextureTemplate>();
    EXPECT_EQ(env->DoString<int>("return made"), 1);
}

} // namespace
} // namespace qel
