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

// It carries no behaviour. The fixture needs a component on a live object to name as the routine
// host in the content hooks, and this empty one serves.
class PictureHost final : public engine::Component {
    QEL_CLASS(PictureHost, (engine::Component), (), (), ())
};

// A PNG file of a size x size picture.
void WritePng(const std::filesystem::path& file, int size)
{
    // The PNG bytes go into a string by iterator range because WriteText takes text. The range
    // keeps zero bytes, where a conversion from a C string would stop at the first one.
    const auto bytes = engine::Texture2D("made", size, size).EncodeToPNG();
    WriteText(file, std::string(bytes.begin(), bytes.end()));
}

class PictureBindingTest : public BindingsTest {
protected:
    // The order matters: types are registered and the source files written before the asset engine
    // starts, and the start has finished before the first load is asked for.
    PictureBindingTest()
    {
        RegisterPlayerTypes(engine::TypeRegistry::Default());
        WriteText(temp.path / "source/packages.json",
                  R"({"packages": [{"name": "Common", "bundles": [{"name": "p.bundle", "paths": ["Assets/Pictures.prefab",
                      "Assets/Plain.prefab", "Assets/Pictures"]}]}]})");
        // Heart and lung are listed as sprites and skin as a texture, so the names "liver" and
        // "none" used below are sure to be missing.
        WriteText(temp.path / "source/Assets/Pictures.prefab", R"({"name": "Pictures", "components": [{"type": "TextureTemplate",
            "SpriteList": [{"asset": "Assets/Pictures/heart.png"}, {"asset": "Assets/Pictures/lung.png"}],
            "TextureList": [{"asset": "Assets/Pictures/skin.png"}]}]})");
        for (const char* name : {"heart", "lung", "skin"})
            WritePng(temp.path / "source/Assets/Pictures" / (std::string(name) + ".png"), 2);
        // Plain exists and loads but has no components, which gives the error case of a template
        // without a TextureTemplate.
        WriteText(temp.path / "source/Assets/Plain.prefab", R"({"name": "Plain"})");
        ContentHooks hooks;
        hooks.routineHost = &engine::GameObject::Create("Init").AddComponent<PictureHost>();
        AssetProxy::Configure({temp.path / "cache", temp.path / "builtin", temp.path / "source", ScrambleSettings{},
                               BuildPlatform::Desktop, hooks, nullptr});
        auto start = AssetProxy::StartAssetEngine(PlayMode::EditorSimulate, "", "", "");
        EXPECT_TRUE(PumpResult(runtime, start));
        // The pictures the bindings should show: the template's, decoded from the package's PNG files.
        auto load = AssetProxy::LoadSceneObject("Pictures", nullptr);
        // The tests compare these pictures by pointer, so a binding passes when it shows the very
        // object read here, not an equal copy.
        pictures = PumpResult(runtime, load);
        const auto& holder = *pictures->Root().GetComponent<TextureTemplate>();
        heart = holder.GetSprite("heart");
        lung = holder.GetSprite("lung");
        skin = holder.GetTexture("skin");
        EXPECT_TRUE(heart && lung && skin);
    }
    // Members are destroyed after this body has run, so without the explicit reset the template
    // would outlive the session state it was loaded under.
    ~PictureBindingTest() override
    {
        pictures.reset();
        SessionState::Reset();
    }

    // The settings give two paths, the asset name first and the picture name second. Img is not
    // set here, yet the tests dereference it at once, so it has to be filled by the time Add
    // returns.
    QelBindSprite& AddSprite()
    {
        return Add<QelBindSprite>(
            "Organ", [](engine::GameObject&, QelBindSprite& b) { b.Paths = {"asset", "picture"}; },
            [](engine::GameObject& o) {
                o.AddComponent<engine::RectTransform>();
                o.AddComponent<engine::Image>();
            });
    }

    // Used where nothing is expected to happen, since there is then no condition for PumpUntil to
    // wait on.
    void PumpFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            runtime.Frame();
    }

    TempFolder temp;
    std::shared_ptr<engine::Template> pictures;
    std::shared_ptr<engine::Sprite> heart;
    std::shared_ptr<engine::Sprite> lung;
    std::shared_ptr<engine::Texture2D> skin;
};

TEST_F(PictureBindingTest, TheImageIsHiddenUntilItsPictureArrivesAndASecondPassMeanwhileOnlyHidesIt)
{
    auto& image = *AddSprite().Img;
    Show("T.asset = 'Pictures' T.picture = 'heart'");
    EXPECT_FALSE(image.get_enabled());
    // The load for heart is still under way, so this pass starts no second load for lung.
    Show("T.picture = 'lung'");
    EXPECT_FALSE(image.get_enabled());
    EXPECT_EQ(image.sprite, nullptr);
    PumpUntil(runtime, [&image] { return image.get_enabled(); });
    // The table already says lung, but the load delivers the name it was started with.
    EXPECT_EQ(image.sprite, heart);
    // Further frames bring no change: the name seen during the load is not queued, and lung needs
    // the new pass below.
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
    // The rows share one table and build on each other. The second to fourth rows change the asset
    // alone and keep 'heart' from the first. A number, as in the second row, counts as a missing
    // name.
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
    // The asset is still 'Pictures' from the last row, so correcting the picture name is enough.
    // It also shows that a failed load does not block the next one.
    Show("T.picture = 'heart'");
    PumpUntil(runtime, [&image] { return image.get_enabled(); });
    EXPECT_EQ(image.sprite, heart);
}

TEST_F(PictureBindingTest, NilNamesOnlyHideTheImageAndNothingIsLoaded)
{
    auto& image = *AddSprite().Img;
    // Nil is a quiet "no picture yet", unlike the empty string above, which logs an error.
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
    // Both are destroyed before a frame has run, while the loads are pending: one binding goes
    // with its whole object, the other stays and loses just its image.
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
    // The order sets the indices: body is 0 and face is 1, so MatIndex 1 below must leave body
    // untouched.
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

    // Index 2 is one past the two materials. The texture name is missing as well, yet nothing is
    // logged, whereas the same name with index 0 does log an error.
    binding.MatIndex = 2;
    Show("T.texture = 'none'");
    PumpFrames(3);
    EXPECT_EQ(ErrorsLogged(), 0u);
    binding.MatIndex = 0;
    // This property is the one get_mainTexture reads back at the end.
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
