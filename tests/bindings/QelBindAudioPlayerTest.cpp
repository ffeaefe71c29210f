// Sounds on named events: two elements on one event both play in turn and the second is heard,
// the function hears true per clip and false once, half a second after the heard clip's end (game
// time); the stop event ends it at once; nothing is called before a fetch; a destroyed player
// stops listening; AudioList is read from a template with real WAV files.
#include <filesystem>
#include <fstream>

#include "MediaBindingFixture.h"
#include "bindings/QelBindAudioPlayControl.h"
#include "bindings/QelBindAudioPlayer.h"
#include "engine/TemplateLoader.h"
#include "script/EventManager.h"

namespace qel::testing {
namespace {

using Strings = std::vector<std::string>;

// Drives a player and a cue control through the shared event manager and reads the outcome from
// the audio source and from the list of recorded calls. A view pass makes the control raise the
// text in T.cue as an event, and the player answers by starting or stopping a clip; some tests
// raise the event directly to leave the pass out. Expected times are measured in game time, so
// they depend on frames run and not on the real clock. The clips built here hold 8000 frames per
// second on one channel, so 1.5 seconds would be 12000 frames. The last test instead loads its
// clip from a file it writes itself.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds)
{
    return std::make_shared<engine::AudioClip>(name, static_cast<std::uint64_t>(seconds * 8000), 1, 8000);
}

class QelBindAudioPlayerTest : public MediaBindingTest {
protected:
    void SetUp() override
    {
        player = &Add<QelBindAudioPlayer>("Speaker", [this](QelBindAudioPlayer& p) {
            p.FunctionName = "record";
            p.StopPlayPath = "Hush";
            // Beep appears twice on purpose, with different clips and volumes, so a test can tell
            // which element was heard last. Other sits between them at index 1.
            p.AudioList = {{"Beep", first, 0.3f}, {"Other", Clip("other", 5), 1}, {"Beep", second, 0.7f}};
        });
        control = &Add<QelBindAudioPlayControl>("Cue", [](QelBindAudioPlayControl& c) {
            c.Path = "cue";
            c.CheckType = EmCheckType::String;
        });
        runtime.Frame();
    }

    // Use only after a sound has played: the pointer is dereferenced unchecked, and a player that
    // has played nothing may have no source yet.
    engine::AudioSource& Source() { return *player->get_gameObject().GetComponent<engine::AudioSource>(); }

    std::shared_ptr<engine::AudioClip> first = Clip("first", 1.0);
    std::shared_ptr<engine::AudioClip> second = Clip("second", 2.0);
    QelBindAudioPlayer* player = nullptr;
    QelBindAudioPlayControl* control = nullptr;
};

TEST_F(QelBindAudioPlayerTest, TwoElementsOnOneEventPlayInTurnAndTheSecondIsHeardUntilHalfASecondPastItsEnd)
{
    Lua("T.cue = 'Beep'");
    // One pass does both jobs: the player takes the function and the control raises Beep. Both
    // true calls are there right after it, so the function was taken before the event came.
    TableRoot().UpdateView();
    const double raised = engine::Time::get_time();
    EXPECT_TRUE(Logged("AudioPlayBeep"));
    EXPECT_EQ(Calls(), (Strings{"true", "true"}));
    EXPECT_EQ(Source().clip, second);
    EXPECT_FLOAT_EQ(Source().volume, 0.7f);
    EXPECT_TRUE(Source().get_isPlaying());

    double falseAt = -1;
    // The limit of 4 seconds ends the loop if false never comes; falseAt then stays -1 and the
    // lower bound below fails.
    while (falseAt < 0 && engine::Time::get_time() < raised + 4) {
        runtime.Frame();
        if (Calls().size() == 3)
            falseAt = engine::Time::get_time();
    }
    // The second clip lasts 2 seconds, so false is due at 2 + 0.5 = 2.5. It can be seen up to one
    // frame late, and 1e-9 absorbs rounding in the summed frame times.
    EXPECT_GE(falseAt - raised, 2.5 - 1e-9);
    EXPECT_LT(falseAt - raised, 2.5 + FrameSeconds + 1e-9);
    EXPECT_TRUE(Logged("Stopsecond"));
    EXPECT_FALSE(Source().get_isPlaying());
    // Keeps running to show that no second false follows.
    RunFor(3);
    EXPECT_EQ(Calls(), (Strings{"true", "true", "false"}));
}

TEST_F(QelBindAudioPlayerTest, TheStopEventStopsAtOnceAndCancelsTheLaterFalse)
{
    Lua("T.cue = 'Beep'");
    TableRoot().UpdateView();
    // Stops the sound well inside the 2 second clip. The false at its natural end would be due 2.5
    // seconds after the start, and the later run reaches 3.5, so a false that was not cancelled
    // would show up as a fourth call.
    RunFor(0.5);
    Lua("T.cue = 'Hush'");
    TableRoot().UpdateView();
    EXPECT_FALSE(Source().get_isPlaying());
    RunFor(3);
    EXPECT_EQ(Calls(), (Strings{"true", "true", "false"}));
}

TEST_F(QelBindAudioPlayerTest, BeforeAnyPassTheSoundPlaysAndNothingIsCalled)
{
    // Raised directly, since going through the control would need a pass, and that pass would also
    // fetch the function.
    EventManager::ExecuteEvent("Beep", std::string("Beep"));
    EXPECT_EQ(Source().clip, second);
    RunFor(3);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(Source().get_isPlaying());
}

TEST_F(QelBindAudioPlayerTest, AnElementWithoutAClipPlaysNothingAndOtherCheckTypesRaiseNothing)
{
    player->AudioList[1].Clip = nullptr;
    TableRoot().UpdateView(); // fetch; T.cue is nil, so the control raises nothing
    EventManager::ExecuteEvent("Other", std::string("Other"));
    // The source is missing altogether, so an element without a clip returns before one is made.
    EXPECT_EQ(player->get_gameObject().GetComponent<engine::AudioSource>(), nullptr);
    // The cue now names an event that has clips, so an event raised under this check type would
    // have recorded two true calls.
    control->CheckType = EmCheckType::Equals;
    Lua("T.cue = 'Beep'");
    TableRoot().UpdateView();
    EXPECT_TRUE(Logged("Other"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(QelBindAudioPlayerTest, ADestroyedPlayerNoLongerListens)
{
    // The object is gone before the next line, so the events below meet no living player. Both
    // names are tried because the player listens for its sounds and for its stop event.
    engine::Object::DestroyImmediate(&player->get_gameObject());
    EXPECT_NO_THROW(EventManager::ExecuteEvent("Beep", std::string("Beep")));
    EXPECT_NO_THROW(EventManager::ExecuteEvent("Hush", std::string("Hush")));
    EXPECT_TRUE(Calls().empty());
}

// Reads WAV files from a folder, as the content packages hand clips to templates.
class WavFolder final : public engine::AssetResolver {
public:
    explicit WavFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // A file that cannot be opened gives null, not an exception. The second argument is ignored.
    std::shared_ptr<engine::Asset> Load(std::string_view location, std::string_view) override
    {
        std::ifstream in(folder_ / location, std::ios::binary);
        if (!in)
            return nullptr;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::AudioClip::FromWav(std::string(location), std::as_bytes(std::span(bytes)));
    }

private:
    std::filesystem::path folder_;
};

// Writes silent 16-bit mono at 8000 frames per second, two bytes per frame: 12000 frames make
// 24000 data bytes. The stream closes on return, so the file is complete before the loader opens
// it.
void WriteWav(const std::filesystem::path& file, std::uint32_t frames)
{
    // WAV numbers are stored low byte first whatever the machine's own order: 8000 is 0x1F40 and
    // goes out as 40 1F 00 00.
    auto le = [](std::ofstream& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    std::ofstream out(file, std::ios::binary);
    const std::uint32_t data = frames * 2;
    out << "RIFF";
    // This size counts what follows it: 4 bytes of WAVE, 24 of the format chunk with its header, 8
    // of the data header, then the samples. For 24000 data bytes that is 24036.
    le(out, 36 + data, 4);
    out << "WAVEfmt ";
    // In order: chunk size, PCM, one channel, frames per second, bytes per second, bytes per
    // frame, bits per sample. Rate, frame size and bits must agree, as 8000 * 2 = 16000.
    le(out, 16, 4), le(out, 1, 2), le(out, 1, 2), le(out, 8000, 4), le(out, 16000, 4), le(out, 2, 2), le(out, 16, 2);
    out << "data";
    le(out, data, 4);
    out << std::string(data, '\0');
}

TEST_F(QelBindAudioPlayerTest, TheAudioListIsReadFromATemplateWithRealWavFiles)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "media-binding-wav";
    std::filesystem::create_directories(folder);
    WriteWav(folder / "beep.wav", 12000);
    WavFolder assets(folder);
    const engine::TemplateLoader loader(engine::TypeRegistry::Default(), &assets);
    auto tree = loader.LoadTemplate(R"({"name": "Speaker", "components": [{"type": "QelBindAudioPlayer",
        "StopPlayPath": "Hush", "AudioList": [{"MessageName": "Beep", "Clip": {"asset": "beep.wav"}, "Volume": 0.5},
                                              {"MessageName": "Quiet"}]}]})",
                                    "speaker.prefab");
    const auto* loaded = tree->GetComponent<QelBindAudioPlayer>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->AudioList.size(), 2u);
    EXPECT_EQ(loaded->AudioList[0].MessageName, "Beep");
    ASSERT_NE(loaded->AudioList[0].Clip, nullptr);
    // 12000 frames at 8000 per second.
    EXPECT_DOUBLE_EQ(loaded->AudioList[0].Clip->Seconds(), 1.5);
    EXPECT_FLOAT_EQ(loaded->AudioList[0].Volume, 0.5f);
    // Quiet names neither clip nor volume, so it shows the defaults: no clip and full volume.
    EXPECT_EQ(loaded->AudioList[1].Clip, nullptr);
    EXPECT_FLOAT_EQ(loaded->AudioList[1].Volume, 1.0f);

    try {
        (void)loader.LoadTemplate(R"({"name": "Speaker", "components": [{"type": "QelBindAudioPlayer",
            "AudioList": [{"MessageName": "Beep", "Volum": 0.5}]}]})",
                                  "bad.prefab");
        ADD_FAILURE() << "a misspelt key loaded";
    } catch (const engine::ContentLoadError& e) {
        // The whole text is compared, so the file, object, field path and element index all have
        // to be in the message.
        EXPECT_STREQ(e.what(), "bad.prefab: Speaker: QelBindAudioPlayer.AudioList: element 0: AudioElement has no field \"Volum\"");
    }
}

} // namespace
} // namespace qel::testing
