// The sprite and texture bindings loading their pictures through the real asset facade, in
// editor simulation over a content source written for each test: hidden until the picture
// arrives, one load at a time, and errors that name what is missing.
#include "../assets/AssetTestSupport.h"
#include "BindingsFixture.h"
#include "bindings/QelBindSprite.h"
#include "bindings/QelBiundTexture.h"
#include "content/AssetProxy.h"
#include "content/TextureTemplate.h"
#include "engine/TypeRegistry.h"
#include "engine/media/MeshRenderer.h"
#include "session/PlayerTypes.h"
#include "session/SessionState.h"

namespace qel::testing {
namespace {

using assets::testing::TempFolder;
using assets::testing::WriteText;
using engine::testing::PumpResult;
using engine::testing::PumpUntil;

class PictureHost final : public engine::Component {
    QEL_CLASS(PictureHost, (engine::Component), (), (), ())
};

std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name, const std::shared_ptr<engine::Texture2D>& texture)
{
    return std::make_shared<engine::Sprite>(name, texture, engine::Rect{0, 0, 2, 2}, engine::Vector2{0.5f, 0.5f}, 100.0f);
}

class PictureBindingTest : public BindingsTest {
protected:
    PictureBindingTest()
    {
        RegisterPlayerTypes(engine::TypeRegistry::Default());
        WriteText(temp.path / "source/packages.json",
                  R"({"packages": [{"name": "Common", "bundles": [{"name": "p.bundle", "paths": ["Assets/Pictures.prefab",
                      "Assets/Plain.prefab"]}]}]})");
        WriteText(temp.path / "source/Assets/Pictures.prefab", R"({"name": "Pictures", "components": [{"type": "TextureTemplate"}]})");
        WriteText(temp.path / "source/Assets/Plain.prefab", R"({"name": "Plain"})");
        ContentHooks hooks;
        hooks.routineHost = &engine::GameObject::Create("Init").AddComponent<PictureHost>();
        AssetProxy::Configure({temp.path / "cache", temp.path / "builtin", temp.path / "source", ScrambleSettings{},
                               BuildPlatform::Desktop, hooks, nullptr});
        auto start = AssetProxy::StartAssetEngine(PlayMode::EditorSimulate, "", "", "");
        EXPECT_TRUE(PumpResult(runtime, start));
        // Packages carry no decoded pictures, so the loaded template is given its pictures here.
        auto load = AssetProxy::LoadSceneObject("Pictures", nullptr);
        auto& pictures = *PumpResult(runtime, load)->Root().GetComponent<TextureTemplate>();
        pictures.SpriteList = {heart, lung};
        pictures.TextureList = {skin};
    }
    ~PictureBindingTest() override { SessionState::Reset(); }

    QelBindSprite& AddSprite()
    {
        return Add<QelBindSprite>(
            "Organ", [](engine::GameObject&, QelBindSprite& b) { b.Paths = {"asset", "picture"}; },
            [](engine::GameObject& o) {
                o.AddComponent<engine::RectTransform>();
                o.AddComponent<engine::Image>();
            });
    }

    void PumpFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            runtime.Frame();
    }

    TempFolder temp;
    std::shared_ptr<engine::Texture2D> sheet = std::make_shared<engine::Texture2D>("sheet", 4, 4);
    std::shared_ptr<engine::Sprite> heart = MakeSprite("heart", sheet);
    std::shared_ptr<engine::Sprite> lung = MakeSprite("lung", sheet);
    std::shared_ptr<engine::Texture2D> skin = std::make_shared<engine::Texture2D>("skin", 2, 2);
};

TEST_F(PictureBindingTest, TheImageIsHiddenUntilItsPictureArrivesAndASecondPassMeanwhileOnlyHidesIt)
{
    auto& image = *AddSprite().Img;
    Show("T.asset = 'Pictures' T.picture = 'heart'");
    EXPECT_FALSE(image.get_enabled());
    Show("T.picture = 'lung'");
    EXPECT_FALSE(image.get_enabled());
    EXPECT_EQ(image.sprite, nullptr);
    PumpUntil(runtime, [&image] { return image.get_enabled(); });
    EXPECT_EQ(image.sprite, heart);
    PumpFrames(3);
    EXPECT_EQ(image.sprite, heart);

    Show("");
    EXPECT_FALSE(image.get_enabled());
    PumpUntil(runtime, [&image] { return image.get_enabled(); });
    EXPECT_EQ(image.sprite, lung);
}

TEST_F(PictureBindingTest, AMissingNameOrPictureLogsAnErrorKeepsTheImageHiddenAndTheNextPassTriesAgain)
{
    auto& image = *AddSprite().Img;
    const struct {
        const char* assignments;
        const char* line;
    } cases[] = {
        {"T.asset = '' T.picture = 'heart'", "prefab or res's names was null!"},
        {"T.asset = 5", "prefab or res's names was null!"},
        {"T.asset = 'Nowhere'", "there is no template Nowhere to take pictures from"},
        {"T.asset = 'Plain'", "the template Plain has no TextureTemplate with pictures"},
        {"T.asset = 'Pictures' T.picture = 'liver'", "Organ: the pictures of Pictures hold no sprite liver"},
    };
    for (const auto& c : cases) {
        Show(c.assignments);
        PumpFrames(3);
        EXPECT_TRUE(Logged(c.line)) << c.assignments;
        EXPECT_FALSE(image.get_enabled()) << c.assignments;
    }
    Show("T.picture = 'heart'");
    PumpUntil(runtime, [&image] { return image.get_enabled(); });
    EXPECT_EQ(image.sprite, heart);
}

TEST_F(PictureBindingTest, NilNamesOnlyHideTheImageAndNothingIsLoaded)
{
    auto& image = *AddSprite().Img;
    Show("T.asset = 'Pictures' T.picture = nil");
    PumpFrames(3);
    EXPECT_FALSE(image.get_enabled());
    EXPECT_EQ(ErrorsLogged(), 0u);
}

TEST_F(PictureBindingTest, ALoadThatEndsAfterItsBindingOrImageIsGoneSetsNothing)
{
    QelBindSprite& gone = AddSprite();
    QelBindSprite& kept = AddSprite();
    auto& keptImage = *kept.Img;
    Show("T.asset = 'Pictures' T.picture = 'heart'");
    engine::Object::DestroyImmediate(&gone.get_gameObject());
    engine::Object::DestroyImmediate(&keptImage);
    PumpFrames(3);
    EXPECT_EQ(ErrorsLogged(), 0u);
}

TEST_F(PictureBindingTest, TheTextureGoesOnTheChosenMaterialUnderTheChosenProperty)
{
    auto body = std::make_shared<engine::Material>("body", "Standard");
    auto face = std::make_shared<engine::Material>("face", "Standard");
    engine::GameObject& model = Inactive("Model", &root->get_gameObject());
    auto& renderer = model.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterials = {body, face};
    model.SetActive(true);
    auto& binding = Add<QelBiundTexture>("Skin", [&renderer](engine::GameObject&, QelBiundTexture& b) {
        b.Paths = {"asset", "texture"};
        b.Renderer = &renderer;
        b.MatIndex = 1;
        b.Property = "detail";
    });
    Show("T.asset = 'Pictures' T.texture = 'skin'");
    PumpUntil(runtime, [&face] { return face->HasTexture("detail"); });
    EXPECT_EQ(face->GetTexture("detail"), skin);
    EXPECT_FALSE(body->HasTexture("detail"));

    binding.MatIndex = 2;
    Show("T.texture = 'none'");
    PumpFrames(3);
    EXPECT_EQ(ErrorsLogged(), 0u);
    binding.MatIndex = 0;
    binding.Property = "mainTexture";
    Show("T.texture = 'none'");
    PumpFrames(3);
    EXPECT_TRUE(Logged("Skin: the pictures of Pictures hold no texture none"));
    Show("T.texture = 'skin'");
    PumpUntil(runtime, [&body] { return body->HasTexture("mainTexture"); });
    EXPECT_EQ(body->get_mainTexture(), skin);
}

} // namespace
} // namespace qel::testing
