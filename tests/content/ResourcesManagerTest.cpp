/*
 * Checks how assets are found by short name, how config and language data are handed on, how use
 * counts unload bundles, and how the hot panel and the whole service come and go. SetUp writes a
 * small content tree, starts Common as the main package and Case as a sub-package, and only then
 * adds the manager to the scene. Short names are known only once CollectPath has run for their
 * package, so a test collects what it needs, and the order of collecting decides clashes. The last
 * two tests need no content and bring a runtime of their own.
 */
#include "content/ResourcesManager.h"

#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "content/ContentTypes.h"
#include "content/LoadStandard.h"
#include "content/TextureTemplate.h"
#include "engine/media/MeshRenderer.h"
#include "session/PlayerTypes.h"
#include "ui/HotPanel.h"

namespace qel {
namespace {

using namespace testing;

// Two packages read from one content source in editor simulation: both carry a "Login" panel
// (a short-name clash), Common carries two language tables and a settings-tagged asset.
class ResourcesManagerTest : public ContentTest {
protected:
    void SetUp() override
    {
        // Comes first because the writes below go into the folders the base fixture provides.
        ContentTest::SetUp();
        WriteText(Source() / "packages.json", R"({"packages": [
            {"name": "Common", "bundles": [{"name": "c.bundle", "paths": ["Assets/ResN/Common"]}],
             "tags": {"UI": ["Assets/ResN/Common/UI"], "Language": ["Assets/ResN/Common/Language"],
                      "Config": ["Assets/ResN/Common/Settings"]}},
            {"name": "Case", "bundles": [{"name": "k.bundle", "paths": ["Assets/ResN/Case"]}],
             "tags": {"UI": ["Assets/ResN/Case/UI"]}}]})");
        WriteText(Source() / "Assets/ResN/Common/UI/Login.prefab", R"({"name": "Login"})");
        WriteText(Source() / "Assets/ResN/Common/UI/Menu.prefab", R"({"name": "Menu"})");
        // The object inside is called CaseLogin, but the short name comes from the file name, so
        // it still clashes with Common's Login.
        WriteText(Source() / "Assets/ResN/Case/UI/Login.prefab", R"({"name": "CaseLogin"})");
        WriteText(Source() / "Assets/ResN/Common/Language/a.bytes", "a");
        WriteText(Source() / "Assets/ResN/Common/Language/b.bytes", "b");
        WriteText(Source() / "Assets/ResN/Common/Settings/Preload.asset", "tagged");
        // Lies outside every tag, the "Config" tag included, which points to Settings. It belongs
        // to the package through the bundle's path alone.
        WriteText(Source() / "Assets/ResN/Common/Config/table.bin", "config bytes");
        WriteText(Builtin() / "Config/Preload.json", R"({"ProloadingList": ["Menu", "Login"]})");
        // The loader is static and refers to this fixture, so every SetUp installs its own. It
        // only records what it is given and completes at once.
        ResourcesManager::SetLanguageConfigLoader([this](std::string location, std::string package) {
            languageTables.push_back(package + ":" + location);
            return engine::Task<void>::CompletedTask();
        });
        Configure();
        auto start = AssetProxy::StartAssetEngine(PlayMode::EditorSimulate, "", "", "");
        ASSERT_TRUE(PumpResult(runtime, start));
        auto sub = AssetProxy::LoadSubPackage("Case", PlayMode::EditorSimulate, "", "");
        ASSERT_TRUE(PumpResult(runtime, sub));
        manager = &engine::GameObject::Create("Resources").AddComponent<ResourcesManager>();
    }
    // PumpResult rethrows what the task failed with, so a failed collection shows up here and not
    // as a puzzling miss in a later lookup.
    void Collect(const std::string& package)
    {
        auto task = manager->CollectPath(package);
        PumpResult(runtime, task);
    }

    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> found;
        for (const LogLine& line : log)
            if (line.level == engine::LogLevel::Warning)
                found.push_back(line.text);
        return found;
    }

    ResourcesManager* manager = nullptr;
    std::vector<std::string> languageTables;
};

TEST_F(ResourcesManagerTest, CollectPathIndexesUiTemplatesByShortNameAndHandsOverLanguageTables)
{
    EXPECT_FALSE(manager->get_IsInitBinary());
    Collect("Common");
    EXPECT_EQ(manager->GetPath("Menu"), "Assets/ResN/Common/UI/Menu.prefab");
    EXPECT_EQ(manager->getPackage("Menu"), "Common");
    EXPECT_EQ(manager->GetPath("Never"), std::nullopt);
    EXPECT_EQ(manager->getPackage("Never"), std::nullopt);
    EXPECT_EQ(languageTables, (std::vector<std::string>{"Common:Assets/ResN/Common/Language/a.bytes",
                                                         "Common:Assets/ResN/Common/Language/b.bytes"}));
    // Collecting sets only this flag; get_IsInit stays false, so the two cannot stand in for each
    // other.
    EXPECT_TRUE(manager->get_IsInitBinary());
    EXPECT_FALSE(manager->get_IsInit());
}

TEST_F(ResourcesManagerTest, TheLaterPackageWinsAShortNameClashWithTwoWarnings)
{
    Collect("Common");
    Collect("Case");
    // One clash logs both paths, the newcomer first and then the entry it replaces. Both lookups
    // have to switch to Case together, or a path would be sought in the wrong package.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"资源名重复：Assets/ResN/Case/UI/Login.prefab",
                                                     "资源名重复：Assets/ResN/Common/UI/Login.prefab"}));
    EXPECT_EQ(manager->GetPath("Login"), "Assets/ResN/Case/UI/Login.prefab");
    EXPECT_EQ(manager->getPackage("Login"), "Case");
}

TEST_F(ResourcesManagerTest, CollectingLanguageTablesWithoutALocalisationFaults)
{
    // Common carries language tables, so collecting it needs a loader. Without one the task
    // faults, and the flag for loaded binaries stays false.
    ResourcesManager::SetLanguageConfigLoader(nullptr);
    auto task = manager->CollectPath("Common");
    EXPECT_THROW(PumpResult(runtime, task), std::logic_error);
    EXPECT_FALSE(manager->get_IsInitBinary());
}

TEST_F(ResourcesManagerTest, WiredHooksLoadTemplatesByShortNameFromTheirPackage)
{
    ContentHooks hooks;
    ResourcesManager::WireHooks(hooks);
    Collect("Common");
    Collect("Case");
    EXPECT_EQ(hooks.getPath("Login"), "Assets/ResN/Case/UI/Login.prefab");
    EXPECT_EQ(hooks.getPackage("Menu"), "Common");
    // The hooks return plain strings, so an unknown name gives an empty one where GetPath gives
    // nullopt.
    EXPECT_EQ(hooks.getPath("Never"), "");
}

TEST_F(ResourcesManagerTest, LoadConfigPreloadsTheTemplatesTheBuiltInSettingsList)
{
    // SetUp has already started the service without these hooks, so it is shut down and configured
    // anew. The hooks are wired before Configure is given them, and Common is collected before
    // LoadConfig, which looks the listed names up.
    AssetProxy::Shutdown();
    ContentHooks hooks;
    ResourcesManager::WireHooks(hooks);
    AssetProxy::Configure({Cache(), Builtin(), Source(), ScrambleSettings{}, BuildPlatform::Desktop, hooks, nullptr});
    auto start = AssetProxy::StartAssetEngine(PlayMode::EditorSimulate, "", "", "");
    ASSERT_TRUE(PumpResult(runtime, start));
    Collect("Common");
    auto load = manager->LoadConfig("Common");
    PumpResult(runtime, load);
    // The built-in list holds Menu and then Login; the field ends with the last of them.
    EXPECT_EQ(ResourcesManager::PreLoadPanel, "Login");
}

TEST_F(ResourcesManagerTest, ConfigBinariesAreReadFromTheMainPackage)
{
    EXPECT_EQ(manager->GetConfigBinary("table.bin", true), "config bytes");
    // A missing file gives nullopt from both calls and does not throw.
    EXPECT_EQ(manager->GetConfigBinary("absent.bin", false), std::nullopt);
    EXPECT_EQ(manager->GetBinary("absent.bin", false), std::nullopt);
    EXPECT_TRUE(Logged("!!!!!!!!!!不能走这里"));
}

TEST_F(ResourcesManagerTest, GiveBackAssetDestroysSceneObjectsAndReleasesTheirCount)
{
    engine::Ref<engine::GameObject> plain = &engine::GameObject::Create("Plain");
    engine::Ref<engine::GameObject> counted = &engine::GameObject::Create("Counted");
    auto counter = std::make_shared<BundleCounter>();
    // Starting from 2, giving the object back releases one use and leaves 1, so the count drops
    // without reaching zero.
    counter->UseCount = 2;
    manager->TrackObject(*counted, counter);
    // Lives on the stack and is no scene object, so giving it back must leave it alone.
    engine::TextAsset text("note", "kept");
    manager->GiveBackAsset(plain.Get());
    manager->GiveBackAsset(counted.Get());
    manager->GiveBackAsset(&text);
    runtime.Frame();
    EXPECT_TRUE(plain == nullptr);
    EXPECT_TRUE(counted == nullptr);
    EXPECT_EQ(counter->UseCount, 1);
}

struct CountingBundle final : LoadedBundle {
    // The two kinds of unload are told apart in one number: a full one adds 1, any other adds 100.
    // An expected total of 1 therefore means exactly one call, with true.
    void Unload(bool all) override { unloads += all ? 1 : 100; }
    int unloads = 0;
};

TEST_F(ResourcesManagerTest, SubWalksDependenciesAndUnloadsABundleAtZero)
{
    manager->IsUnloadAssets = true;
    // a depends on b and on a name that has no counter, so one walk meets both a found and a
    // missing dependency.
    manager->BundleAndDependenciesDic = std::map<std::string, std::vector<std::string>>{{"a", {"b", "missing"}}};
    auto a = std::make_shared<BundleCounter>();
    a->AssetBundleName = "a";
    auto b = std::make_shared<BundleCounter>();
    b->AssetBundleName = "b";
    auto bundle = std::make_shared<CountingBundle>();
    b->Bundle = bundle;
    manager->AssetAndUseInfoDic = {{"a", a}, {"b", b}};
    a->Add(true);
    EXPECT_EQ(a->UseCount, 1);
    EXPECT_EQ(b->UseCount, 1);
    // Sub walks the same dependencies as Add: b goes from 1 to 0 and its bundle is unloaded. The
    // missing one is logged as an error and does not stop the walk, although it is absent
    // throughout.
    a->Sub();
    EXPECT_EQ(b->UseCount, 0);
    EXPECT_EQ(bundle->unloads, 1);
    EXPECT_TRUE(Logged("Unload Bundle:b"));
    EXPECT_TRUE(Logged("BundleCounter Sub() err:'a' dependencies resources 'missing' at Ins.AssetAndUseInfoDic not found!"));
}

TEST_F(ResourcesManagerTest, TheHotPanelComesFromTheBuiltInTemplateAndGoesOnce)
{
    // The shipped panel names the player's UI types.
    RegisterPlayerTypes(engine::TypeRegistry::Default());
    fs::create_directories(Builtin() / "HotPanel");
    fs::copy_file(fs::path(QEL_SOURCE_DIR) / "builtin/HotPanel/HotPanel.prefab", Builtin() / "HotPanel/HotPanel.prefab");
    manager->LoadHotPanel();
    runtime.Frame();
    const auto roots = runtime.Scenes().GetActiveScene().GetRootGameObjects();
    // Matched by the beginning of the name, so a suffix given to the instance does not matter.
    auto found = std::ranges::find_if(roots, [](engine::GameObject* root) { return root->get_name().starts_with("HotPanel"); });
    ASSERT_NE(found, roots.end());
    engine::GameObject* panel = *found;
    EXPECT_TRUE(panel->get_activeSelf());
    EXPECT_NE(panel->GetComponent<HotPanel>(), nullptr);
    engine::Ref<engine::GameObject> shown = panel;
    manager->UnloadHotPanel();
    runtime.Frame();
    EXPECT_TRUE(shown == nullptr);
    log.clear();
    // With nothing left to unload the call only logs. The log was cleared just before, so the
    // single line is certain to come from here.
    manager->UnloadHotPanel();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "UnloadHotPanel:2414");
}

TEST_F(ResourcesManagerTest, ReleaseEndsTheContentServiceAndDestroysTheStartUpObjects)
{
    engine::Ref<engine::GameObject> startUp = &engine::GameObject::Create("StartUp");
    // Only registers the object; it lives on until Release, which destroys it and also ends the
    // content service, so that asking for a package throws.
    ResourcesManager::DestroyOnRelease(*startUp);
    auto release = manager->Release();
    PumpResult(runtime, release);
    EXPECT_TRUE(startUp == nullptr);
    EXPECT_THROW(AssetProxy::Package("Common"), std::logic_error);
}

TEST(TextureTemplateTest, GetSpriteGivesTheEarlierOfTwoWithTheSameName)
{
    engine::Runtime runtime({.clock = engine::ClockMode::FixedStep});
    auto texture = std::make_shared<engine::Texture2D>("sheet", 4, 4);
    auto first = std::make_shared<engine::Sprite>("icon", texture, engine::Rect{0, 0, 2, 2}, engine::Vector2{0.5f, 0.5f}, 100.0f);
    auto second = std::make_shared<engine::Sprite>("icon", texture, engine::Rect{2, 2, 2, 2}, engine::Vector2{0.5f, 0.5f}, 100.0f);
    auto& textures = engine::GameObject::Create("Textures").AddComponent<TextureTemplate>();
    // Both sprites have the same name and differ in their rectangle; the list's order decides, and
    // comparing pointers shows which one was returned.
    textures.SpriteList = {first, second};
    textures.TextureList = {texture};
    EXPECT_EQ(textures.GetSprite("icon"), first);
    EXPECT_EQ(textures.GetSprite("none"), nullptr);
    EXPECT_EQ(textures.GetTexture("sheet"), texture);
}

TEST(LoadStandardTest, EnablingSwapsOnlyTheStandardShader)
{
    engine::Runtime runtime({.clock = engine::ClockMode::FixedStep});
    // Set before the model enters the scene, because the swap reads the replacement's name from
    // the manager when the component is enabled.
    engine::GameObject::Create("Resources").AddComponent<ResourcesManager>().StanardShader = "Player/Lit";
    auto standard = std::make_shared<engine::Material>("body", "Standard");
    auto other = std::make_shared<engine::Material>("glass", "Unlit");
    // Built outside the scene, so LoadStandard is not enabled until AddChild, and its Renderer can
    // be set first. Were it added to a live object, it could be enabled before it had a renderer
    // to work on.
    auto model = std::make_unique<engine::GameObject>("Model");
    auto& renderer = model->AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterials = {standard, other};
    model->AddComponent<LoadStandard>().Renderer = &renderer;
    auto& root = engine::GameObject::Create("Root");
    root.AddChild(std::move(model));
    runtime.Frame();
    EXPECT_EQ(standard->shaderName, "Player/Lit");
    EXPECT_EQ(other->shaderName, "Unlit");
}

} // namespace
} // namespace qel
