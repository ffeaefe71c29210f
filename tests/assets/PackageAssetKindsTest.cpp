// Real packages (built into bundles, and read straight from the content source) holding one file of
// every kind: each loads as its own asset class, the assets that templates and timelines name come
// from the same package, and a file whose bytes do not read fails its load naming package and entry.
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/AssetBuilders.h"
#include "assets/AssetService.h"
#include "assets/PackageWriter.h"
#include "engine/EngineTypes.h"
#include "engine/Runtime.h"
#include "engine/ShaderVariantCollection.h"
#include "engine/Template.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioClip.h"
#include "engine/media/ClipTypeRegistry.h"
#include "engine/media/MediaFormatError.h"
#include "engine/media/TimelineAsset.h"
#include "engine/media/VideoClip.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTypes.h"

namespace qel::assets {
namespace {

using namespace testing;
using engine::testing::PumpResult;

// A clip type of this test: a cue that names a sound, as a content clip names its assets.
class CueClip final : public engine::PlayableAsset {
    // Sound is listed by name because the timeline JSON fills it by that name, as in "fields":
    // {"Sound": {"asset": ...}}. A rename has to be made in the JSON of both tests too.
    QEL_CLASS(CueClip, (engine::PlayableAsset), (Sound), (), ())

    std::shared_ptr<engine::AudioClip> Sound;

    std::string_view GetTypeName() const override { return TypeName; }
    std::unique_ptr<engine::PlayableBehaviour> CreateBehaviour(engine::PlayableDirector&) const override
    {
        // The tests load the timeline but do not play it, so a plain behaviour that does nothing
        // of its own is enough.
        return std::make_unique<engine::PlayableBehaviour>();
    }
};

// A component of this test holding a template, as a template names another to copy.
class Nest final : public engine::Component {
    // Inner is set from the template's JSON by this name. Loop.prefab uses it to name itself,
    // which must end in an error and not in endless loading.
    QEL_CLASS(Nest, (engine::Component), (Inner), (), ())

    std::shared_ptr<engine::Template> Inner;
};

// A mono 8 kHz 16-bit WAV of the given number of frames.
std::string Wav(std::uint32_t frames)
{
    std::string out;
    // Appends the lowest bytes of value, least significant first, whatever the byte order of the
    // machine: le(8000, 4) adds 40 1f 00 00 in hex.
    const auto le = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk with its
    // header, 8 of the data header, then 2 bytes per frame. For 4000 frames that is 8036.
    le(36 + frames * 2, 4);
    out += "WAVEfmt ";
    // In order: chunk size 16, format 1 (PCM), one channel, 8000 frames a second, 16000 bytes a
    // second, 2 bytes a frame, 16 bits a sample. The byte rate and frame size follow from the
    // others and must change with them.
    le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2);
    out += "data";
    le(frames * 2, 4);
    // The samples are silence; only their number matters, since 4000 frames at 8000 a second give
    // the 0.5 s that the test expects.
    return out + std::string(frames * 2, '\0');
}

// A 3 x 2 PNG whose lower-left pixel is red, the rest transparent.
std::string Png()
{
    engine::Texture2D picture("made", 3, 2);
    picture.SetPixel(0, 0, {1, 0, 0, 1});
    const auto bytes = picture.EncodeToPNG();
    return {bytes.begin(), bytes.end()};
}

// The clip ends at 1 + 0.5 = 1.5, well before the stated duration of 4, so a loaded duration of 4
// can only come from the file's own field and not from the end of the last clip.
constexpr const char* Timeline = R"({"duration": 4, "tracks": [{"name": "Cues", "clips": [
    {"type": "CueClip", "name": "Beep", "start": 1, "duration": 0.5, "fields": {"Sound": {"asset": "Assets/K/Beep.wav"}}}]}]})";

// Writes one content source for each test and opens it in either mode. A test may add files under
// Assets/K before it calls Open, and they become part of the package.
class PackageAssetKindsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clip type goes into the default clip registry, which no service is handed, while
        // component types go into the fixture's own types, which each service gets by pointer.
        // CueClip must be registered before a timeline naming it is loaded.
        engine::ClipTypeRegistry::Default().Register<CueClip>();
        engine::RegisterEngineTypes(types);
        engine::RegisterUiTypes(types);
        types.Register<Nest>();
        // The one bundle takes the whole folder Assets/K, so a new file there needs no change to
        // this plan.
        WriteText(Source() / "packages.json", R"({"packages": [{"name": "Kinds",
            "bundles": [{"name": "kinds.bundle", "paths": ["Assets/K"]}]}]})");
        // The file name's extension tells the kind. Liver.PNG is in capitals on purpose: it must
        // load as a picture just as the lower-case Bad.png of the other test is treated as one.
        const std::map<std::string, std::string> files{
            {"Case.playable", Timeline},
            {"Open.anim", R"({"name": "Open", "length": 2, "events": [{"time": 2, "functionName": "AnimatorEnd"}]})"},
            {"Pump.controller", R"({"clips": [{"name": "Idle", "length": 1}],
                "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "Idle"}]}]})"},
            {"Intro.video", R"({"length": 12.5, "width": 640, "height": 360})"},
            {"Beep.wav", Wav(4000)},
            {"Liver.PNG", Png()},
            {"Warm.shadervariants", R"({"variants": [{"shader": "UI/Default"}]})"},
            {"Notes.txt", "plain words"},
            {"Organ.prefab", R"({"name": "Organ", "components": [
                {"type": "RectTransform"},
                {"type": "Image", "sprite": {"asset": "Assets/K/Liver.PNG"}},
                {"type": "RawImage", "texture": {"asset": "Assets/K/Liver.PNG"}}]})"},
        };
        for (const auto& [name, bytes] : files)
            WriteText(Source() / "Assets/K" / name, bytes);
    }

    fs::path Source() const { return temp.path / "source"; }

    // The package opened in mode: from the content source, or built into a bundle and shipped.
    ResourcePackage& Open(AssetService& service, bool bundled)
    {
        // The package comes from the service, so a test keeps its service alive for as long as it
        // uses the returned reference.
        auto& package = service.CreatePackage("Kinds");
        // The bundle has to be written before the package is initialized, because the offline mode
        // finds its content in the shipped folder. That folder is the same one the tests give to
        // AssetService as its second path.
        if (bundled)
            WritePackage(ReadPackagePlan(Source(), "Kinds"), "1", temp.path / "shipped");
        // The two modes take different parameter types, so the choice is between two calls and not
        // between two arguments.
        auto init = bundled ? package.InitializeAsync(OfflineParameters{}) : package.InitializeAsync(EditorSimulateParameters{Source()});
        PumpResult(runtime, init);
        return package;
    }

    // Loads one asset and checks its class. An asset of another class is recorded as a test
    // failure and comes back as null, so a caller that goes on to use the result guards it with
    // ASSERT_TRUE where a crash would hide the message.
    template <class T>
    std::shared_ptr<T> Load(ResourcePackage& package, const std::string& location)
    {
        auto handle = package.LoadAssetAsync(location);
        auto wait = handle.WaitAsync();
        // A failed load throws AssetError from here, so the checks below see loads that ended
        // without an error.
        PumpResult(runtime, wait);
        // Get() points at the shared pointer and is null while there is no asset, hence the test
        // before each dereference and the two stars further down.
        EXPECT_TRUE(handle.Get()) << location << ": " << handle.Error();
        auto typed = handle.Get() ? std::dynamic_pointer_cast<T>(*handle.Get()) : nullptr;
        // The message names the class that did load, which tells a wrong mapping of the extension
        // from a missing asset.
        EXPECT_TRUE(typed) << location << " is a " << (handle.Get() ? (*handle.Get())->GetTypeName() : "nothing");
        return typed;
    }

    // Services are locals of the test bodies and so are gone before these members. That keeps
    // types alive for as long as a service holds its address.
    TempFolder temp;
    engine::TypeRegistry types;
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
};

// Runs the same checks on both ways of opening the package, so that content behaves the same while
// it is edited and after it is built.
TEST_F(PackageAssetKindsTest, EveryFileKindLoadsAsItsAssetClassFromBundlesAndFromTheSource)
{
    // The source round comes first, when nothing has been written to the shipped folder yet, so it
    // cannot be passing on bundled content.
    for (const bool bundled : {false, true}) {
        SCOPED_TRACE(bundled ? "bundled" : "content source");
        // A new service for each round starts without the other round's package, which has the
        // same name "Kinds".
        AssetService service({temp.path / "cache", temp.path / "shipped", &types});
        ResourcePackage& package = Open(service, bundled);

        const auto timeline = Load<engine::TimelineAsset>(package, "Assets/K/Case.playable");
        ASSERT_TRUE(timeline);
        EXPECT_EQ(timeline->get_duration(), 4);
        // at(0) throws when there are no tracks, and the assertion stops the test when the clip is
        // absent, so the plain indexing on the next line stays in range.
        ASSERT_EQ(timeline->Tracks().at(0).clips.size(), 1u);
        // The cast is to a reference, so a clip of another class throws std::bad_cast and fails
        // the test instead of giving a null to check.
        const auto& cue = dynamic_cast<const CueClip&>(*timeline->Tracks()[0].clips[0].asset);
        const auto beep = Load<engine::AudioClip>(package, "Assets/K/Beep.wav");
        // Comparing shared pointers compares identity. The timeline was loaded first and brought
        // its sound along, so the direct load afterwards has to return that same object and not a
        // second copy.
        EXPECT_EQ(cue.Sound, beep) << "the clip's sound is the package's own, loaded once";
        EXPECT_EQ(beep->get_length(), 0.5f);
        // A sound is named by its full location, unlike a picture, which takes the file name
        // without folder and extension.
        EXPECT_EQ(beep->get_name(), "Assets/K/Beep.wav");

        EXPECT_EQ(Load<engine::AnimationClip>(package, "Assets/K/Open.anim")->get_name(), "Open");
        EXPECT_EQ(Load<engine::AnimatorController>(package, "Assets/K/Pump.controller")->get_animationClips().size(), 1u);
        EXPECT_EQ(Load<engine::VideoClip>(package, "Assets/K/Intro.video")->get_length(), 12.5);
        EXPECT_EQ(Load<engine::ShaderVariantCollection>(package, "Assets/K/Warm.shadervariants")->get_variantCount(), 1);
        EXPECT_EQ(Load<engine::TextAsset>(package, "Assets/K/Notes.txt")->get_text(), "plain words");

        // A picture is a sprite over its whole texture, named by its file.
        const auto liver = Load<engine::Sprite>(package, "Assets/K/Liver.PNG");
        ASSERT_TRUE(liver);
        EXPECT_EQ(liver->get_name(), "Liver");
        EXPECT_EQ(liver->get_texture()->get_name(), "Liver");
        EXPECT_EQ(liver->get_rect().width, 3);
        // Row 0 is the bottom row in SetPixel and GetPixel32 alike, so the red pixel must come
        // back at (0, 0) after the trip through PNG; a flipped picture would have it at (0, 1).
        EXPECT_EQ(liver->get_texture()->GetPixel32(0, 0), (engine::Color32{255, 0, 0, 255}));
        // (2, 1) is the upper-right corner of the 3 x 2 picture, the pixel farthest from the red
        // one.
        EXPECT_EQ(liver->get_texture()->GetPixel32(2, 1).a, 0);
        // A template's image gets that sprite, its raw image the sprite's texture.
        const auto organ = Load<engine::Template>(package, "Assets/K/Organ.prefab");
        ASSERT_TRUE(organ);
        // Both components name the same path, and the field decides what they get. Identity is
        // checked again: a second decoded copy of the picture would fail here.
        EXPECT_EQ(organ->Root().GetComponent<engine::Image>()->sprite, liver);
        EXPECT_EQ(organ->Root().GetComponent<engine::RawImage>()->texture, liver->get_texture());
    }
}

// Covers damaged files of each kind as well as references that cannot be resolved: a missing
// sound, an unknown component type and a template that contains itself.
TEST_F(PackageAssetKindsTest, BytesThatDoNotReadAsTheirKindFailTheLoadNamingPackageAndEntry)
{
    std::string huge = Png();
    // A PNG has 8 signature bytes, then 4 of chunk length and 4 of chunk type, so the width is at
    // offset 16, high byte first: 0x000186a0 is 100000. The length 4 is given because the literal
    // starts with a zero byte, which would otherwise end the string. The height stays 2, as the
    // expected message says.
    huge.replace(16, 4, std::string("\x00\x01\x86\xa0", 4)); // the header claims 100000 pixels wide
    const struct {
        const char* file;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"Bad.playable", R"({"tracks": [{"clips": [{"type": "CueClip", "start": "soon", "duration": 1}]}]})",
         "does not load as a timeline: Assets/K/Bad.playable: tracks[0].clips[0].start: expected a number"},
        {"Lost.playable", R"({"tracks": [{"clips": [{"type": "CueClip", "start": 0, "duration": 1, "fields": {"Sound": {"asset": "Assets/K/None.wav"}}}]}]})",
         "does not load as a timeline: Assets/K/Lost.playable: tracks[0].clips[0].fields: Sound: no asset at \"Assets/K/None.wav\""},
        {"Bad.anim", R"({"length": -1})", "does not load as an animation clip: Assets/K/Bad.anim: length: must not be negative"},
        {"Bad.controller", R"({"layers": []})",
         "does not load as an animator controller: Assets/K/Bad.controller: layers: a controller needs at least one layer"},
        {"Bad.video", "not json", "does not load as a video clip: Assets/K/Bad.video: not valid JSON"},
        {"Bad.wav", "RIFF....WAVE", "does not load as an audio clip: Assets/K/Bad.wav: no fmt chunk before the data"},
        {"Bad.png", "no picture", "does not load as a picture: texture 'Bad' is not a readable PNG"},
        {"Huge.png", huge, "does not load as a picture: texture 'Huge' is 100000 x 2 pixels, more than the 8192 x 8192"},
        {"Bad.shadervariants", "{}", "does not load as a shader variant collection: Assets/K/Bad.shadervariants: variants"},
        {"Loop.prefab", R"({"name": "Loop", "components": [{"type": "Nest", "Inner": {"asset": "Assets/K/Loop.prefab"}}]})",
         "does not load as a template: Assets/K/Loop.prefab: Loop: Nest.Inner: asset \"Assets/K/Loop.prefab\" does not "
         "load: package Kinds: Assets/K/Loop.prefab contains itself through its asset fields"},
        {"Bad.prefab", R"({"name": "Bad", "components": [{"type": "Nothing"}]})",
         "does not load as a template: Assets/K/Bad.prefab: Bad: components[0]: unknown component type \"Nothing\""},
    };
    // The broken files join the good ones in the same package. Building the bundle must accept
    // them, since the errors are expected when each is loaded.
    for (const auto& c : cases)
        WriteText(Source() / "Assets/K" / c.file, c.bytes);
    for (const bool bundled : {false, true}) {
        AssetService service({temp.path / "cache", temp.path / "shipped", &types});
        ResourcePackage& package = Open(service, bundled);
        // All cases share one open package, so a failed load must also leave it fit for the next
        // one.
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (bundled ? " bundled" : " from the source"));
            auto handle = package.LoadAssetAsync(std::string("Assets/K/") + c.file);
            auto wait = handle.WaitAsync();
            // The failure shows twice: it is thrown to whoever waits, and it stays readable on the
            // handle, which the next two checks use.
            EXPECT_THROW(PumpResult(runtime, wait), AssetError);
            EXPECT_EQ(handle.Get(), nullptr);
            // Position 0 means the message must begin with this text; finding it further in would
            // not do. What comes after it is left open.
            EXPECT_EQ(handle.Error().find(std::string("package Kinds: Assets/K/") + c.file + " " + c.reason), 0u)
                << handle.Error();
        }
        // The reader's own error travels inside the package's.
        try {
            (void)package.Load("Assets/K/Bad.video", "VideoClip");
            // Reached only if Load returns, which would otherwise let the test pass without
            // checking anything.
            ADD_FAILURE() << "a damaged video clip loaded";
        } catch (const AssetError& e) {
            // rethrow_if_nested does nothing when e carries no inner exception, and EXPECT_THROW
            // then fails. So this holds only if the reader's MediaFormatError was kept as the
            // cause and not just copied into the text.
            EXPECT_THROW(std::rethrow_if_nested(e), engine::MediaFormatError);
        }
    }
}

} // namespace
} // namespace qel::assets
