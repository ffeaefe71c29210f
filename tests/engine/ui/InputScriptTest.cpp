/*
 * Feeds scripts of JSON lines to the input system and checks, frame by frame, what game code then
 * sees: clicks, mouse state, keys, scroll and touches. ScriptedScene::Play writes the text to a
 * file, loads it and hands the script to Input, so the Frame and Run calls that follow carry out
 * its actions. Frames count from 1, so the index of a recorded value is its frame number minus
 * one. Other tests parse text directly, to check marks, refused lines and replay data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/UiTypes.h"
#include "UiTestScene.h"

using namespace qel::engine;
using qel::engine::test::UiTestScene;

namespace {

// The test scene, fed by a script instead of the hand pointer.
struct ScriptedScene : UiTestScene {
    void Play(const std::string& script)
    {
        // The test's name is part of the file name, so tests running side by side with the same
        // seed do not overwrite each other's script.
        const auto file = std::filesystem::temp_directory_path() /
                          ("qel-input-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(file) << script;
        auto source = InputScript::Load(file);
        std::filesystem::remove(file);
        // Keep the raw pointer before the move below: Install takes the ownership, and source is
        // null afterwards. The pointer is only good while the installed script lives.
        played = source.get();
        Input::Install(rt, std::move(source));
    }
    // Null until Play has run; does not own the script.
    InputScript* played = nullptr;
};

TEST(InputScriptTest, AClickOnAButtonByPathRunsItsListeners)
{
    ScriptedScene ui;
    auto& panel = ui.Add("Panel", {960, 540}, {800, 600});
    int clicks = 0;
    ui.Add<Button>("OK", {600, 100}, {160, 60}, &panel.get_gameObject()).onClick.AddListener([&] { ++clicks; });
    ui.Play("{\"frame\": 3, \"action\": \"click\", \"path\": \"Canvas/Panel/OK\"}\n");
    ui.rt.Run(3);
    EXPECT_EQ(clicks, 0); // pressed in frame 3, released in frame 4
    ui.rt.Run(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.played->Finished());
}

// Writes down what Update sees of the mouse every frame.
struct Recorder : Component {
    QEL_CLASS(Recorder, (Component), (), (), ())
    std::vector<Vector2>* positions = nullptr;
    std::vector<bool>* held = nullptr;
    void Update() override
    {
        // The mouse position is a Vector3; only x and y are kept for the comparison.
        positions->push_back(Vector2(Input::get_mousePosition()));
        held->push_back(Input::GetMouseButton(0));
    }
};

TEST(InputScriptTest, ADragByAnOffsetMovesThePointerOverTheFrames)
{
    ScriptedScene ui;
    std::vector<Vector2> positions;
    std::vector<bool> held;
    auto& recorder = GameObject::Create("Recorder").AddComponent<Recorder>();
    recorder.positions = &positions;
    recorder.held = &held;
    // The offset is relative to the start and split evenly: (40, -20) over 4 frames is (10, -5) a
    // frame. Frame 4, at index 3, has made two steps and stands at (120, 90); frame 6 reaches
    // (140, 80).
    ui.Play(R"({"frame": 2, "action": "drag", "x": 100, "y": 100, "offset": [40, -20], "frames": 4})");
    ui.rt.Run(8);
    // Frame 2 presses at the start, frames 3 to 6 move a quarter each, frame 7 releases.
    ASSERT_EQ(positions.size(), 8u);
    EXPECT_EQ(positions[1], Vector2(100, 100));
    EXPECT_EQ(positions[3], Vector2(120, 90));
    EXPECT_EQ(positions[5], Vector2(140, 80));
    EXPECT_EQ(positions[7], Vector2(140, 80));
    // The button is still held in frame 6, the last that moves, and is up from frame 7 on, so true
    // stands at indexes 1 to 5.
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, true, true, true, false, false}));
}

TEST(InputScriptTest, KeysScrollAndTimedActions)
{
    ScriptedScene ui;
    // The timed line comes first in the text but is due after the scroll in frame 2, so a waiting
    // line must not hold up the ones below it. The empty line between them is skipped.
    ui.Play("{\"time\": 0.04, \"action\": \"key\", \"key\": \"Space\"}\n"
            "\n"
            "{\"frame\": 2, \"action\": \"scroll\", \"y\": 2}\n");
    ui.rt.Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    ui.rt.Frame();
    // The axis reads a tenth of the scripted scroll: 2 becomes 0.2. It lasts for this one frame
    // and is back at 0 in the next.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    ui.rt.Frame(); // the first frame at game time 0.04 or later (60 frames a second)
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // A key action presses for one frame: down in frame 3, up in frame 4.
    ui.rt.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument);
}

// Lines an extension takes as marks: an action after one starts once the mark is reached.
TEST(InputScriptTest, AnActionAfterAMarkStartsFramesAfterTheMarkIsReached)
{
    ScriptedScene ui;
    // The extension decides for each line it is offered: Mark claims it as a point that later
    // "after" lines count from, No leaves it to the normal parser.
    const InputScript::LineExtension marks = [](std::string_view line, int) {
        return line.starts_with("mark") ? InputScript::Taken::Mark : InputScript::Taken::No;
    };
    auto script = InputScript::Parse("mark\n{\"after\": 2, \"action\": \"key\", \"key\": \"Space\"}\n", "s.jsonl", marks);
    // Take the reference before the move, since MarkReached has to be called on the script once
    // Input owns it.
    InputScript& played = *script;
    Input::Install(ui.rt, std::move(script));
    ui.rt.Run(5);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)); // the mark is not reached yet
    // The mark is reported for frame 7 while only 5 frames have run. The action counts from that
    // frame, not from the call: 7 + 2 = 9.
    played.MarkReached(1, 7);
    ui.rt.Run(3); // frames 6 to 8
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    ui.rt.Frame(); // frame 9
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // The mark line makes "after" legal here, as in the script above, so what gets refused is the
    // size of the wait.
    EXPECT_THROW((void)InputScript::Parse("mark\n{\"after\": 2000000001, \"action\": \"press\"}\n", "s.jsonl", marks),
                 std::runtime_error);
}

TEST(InputScriptTest, AMissingObjectIsLoggedAndSkipped)
{
    ScriptedScene ui;
    std::vector<std::string> errors;
    ScopedLogListener listen([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    });
    ui.Play("{\"frame\": 1, \"action\": \"click\", \"path\": \"Canvas/Nothing\"}\n");
    ui.rt.Run(3);
    // One error over three frames: the failed action is dropped, not tried again, and the script
    // still counts as finished.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("line 1: there is no object at 'Canvas/Nothing'"), std::string::npos);
    EXPECT_TRUE(ui.played->Finished());
}

// What one frame's touches read as: finger, phase, position and movement.
struct Seen {
    int finger;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
    // Compares member by member, which lets EXPECT_EQ compare whole vectors of touches. Positions
    // and movements must match exactly.
    bool operator==(const Seen&) const = default;
};

// Takes a snapshot of the current frame's touches in index order. It has to be called after the
// frame has run and before the next one replaces them.
std::vector<Seen> Touches()
{
    std::vector<Seen> seen;
    for (int i = 0; i < Input::get_touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        seen.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
    }
    return seen;
}

TEST(InputScriptTest, TouchesBeginMoveAndEndByFinger)
{
    ScriptedScene ui;
    // Lines without "finger" mean finger 0. Finger 3 gets no further lines after it begins, so it
    // must stay down and Stationary to the end.
    ui.Play("{\"frame\": 1, \"action\": \"touch_begin\", \"x\": 100, \"y\": 200}\n"
            "{\"frame\": 2, \"action\": \"touch_begin\", \"finger\": 3, \"x\": 500, \"y\": 500}\n"
            "{\"frame\": 3, \"action\": \"touch_move\", \"x\": 130, \"y\": 190}\n"
            "{\"frame\": 4, \"action\": \"touch_end\"}\n");
    const auto B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary, E = TouchPhase::Ended;
    // One row per frame, starting with frame 1. Movement is the change since the previous frame:
    // (130, 190) - (100, 200) = (30, -10). An ended touch is still listed for one frame, with its
    // last position and no movement, and is gone in the next.
    const std::vector<std::vector<Seen>> expected = {
        {{0, B, {100, 200}, {0, 0}}},
        {{0, S, {100, 200}, {0, 0}}, {3, B, {500, 500}, {0, 0}}},
        {{0, M, {130, 190}, {30, -10}}, {3, S, {500, 500}, {0, 0}}},
        {{0, E, {130, 190}, {0, 0}}, {3, S, {500, 500}, {0, 0}}},
        {{3, S, {500, 500}, {0, 0}}},
    };
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        ui.rt.Frame();
        EXPECT_EQ(Touches(), expected[frame]) << "frame " << frame + 1;
    }
    // GetTouch takes an index, not a finger: finger 3 is the only touch left and sits at index 0,
    // so 1 is out of range.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_FALSE(Input::get_touchSupported());
    // With no source at all, the last argument alone decides what touchSupported reports.
    Input::Install(ui.rt, nullptr, true);
    EXPECT_TRUE(Input::get_touchSupported());
}

TEST(InputScriptTest, ATapOnAButtonClicksItAsItsFinger)
{
    ScriptedScene ui;
    std::vector<int> pointers;
    // The listener runs during the click, so the event system's current pointer is the one that
    // caused it. Its id tells a finger from the mouse.
    ui.Add<Button>("OK", {600, 100}, {160, 60}).onClick.AddListener([&] {
        pointers.push_back(EventSystem::get_current()->Pointer().pointerId);
    });
    ui.MoveTo({1500, 900});
    ui.Play("{\"frame\": 2, \"action\": \"tap\", \"finger\": 2, \"path\": \"Canvas/OK\"}\n"
            "{\"frame\": 5, \"action\": \"click\", \"path\": \"Canvas/OK\"}\n");
    ui.rt.Run(3);
    // The tap starts in frame 2 and has clicked by the end of frame 3, with the finger's number as
    // pointer id.
    EXPECT_EQ(pointers, std::vector<int>{2});
    ui.rt.Run(4);
    // The later mouse click on the same button carries the mouse's own id, so the finger's id has
    // not stuck.
    EXPECT_EQ(pointers, (std::vector<int>{2, PointerEventData::MousePointerId}));
    EXPECT_EQ(Input::get_touchCount(), 0);
}

TEST(InputScriptTest, AFingerThatIsNotDownIsLoggedAndSkipped)
{
    ScriptedScene ui;
    std::vector<std::string> errors;
    ScopedLogListener listen([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    });
    // Two ways to break the order of a finger's actions: moving finger 1 before it begins, and
    // beginning finger 0 again while it is still down.
    ui.Play("{\"frame\": 1, \"action\": \"touch_move\", \"finger\": 1, \"x\": 1, \"y\": 1}\n"
            "{\"frame\": 2, \"action\": \"touch_begin\", \"x\": 1, \"y\": 1}\n"
            "{\"frame\": 3, \"action\": \"touch_begin\", \"x\": 2, \"y\": 2}\n");
    ui.rt.Run(3);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("line 1: finger 1 is not down"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("line 3: finger 0 is already down"), std::string::npos) << errors[1];
    EXPECT_EQ(Input::get_touchCount(), 1);
}

// A script line that must be refused, and a part of the message that must name the reason.
struct BadLine {
    const char* line;
    const char* problem;
};

class InputScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrorTest, ABadLineIsRefusedWithItsNumber)
{
    const std::string text = std::string("{\"frame\": 1, \"action\": \"move\", \"x\": 1, \"y\": 2}\n") + GetParam().line + "\n";
    try {
        InputScript::Parse(text, "script.jsonl");
        FAIL() << "no error for " << GetParam().line;
    } catch (const std::runtime_error& e) {
        // Two checks, since the message has to hold both the place (script name and line) and the
        // reason.
        EXPECT_NE(std::string(e.what()).find("input script 'script.jsonl' line 2: "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
    }
}

// Each row breaks one rule. Values just outside a range show where it ends: frame 0 with a minimum
// of 1, finger 10 with a maximum of 9. Seed and clock lines have their own sets of keys, so a key
// that is fine in an action line, such as "x", is refused there.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrorTest,
    ::testing::Values(BadLine{"{\"action\": \"press\"}", "exactly one of \"frame\", \"time\" and \"after\""},
                      BadLine{"{\"after\": 1, \"action\": \"press\"}", "\"after\" needs a wait line above it"},
                      BadLine{"{\"frame\": 1, \"action\": \"jump\"}", "unknown action \"jump\""},
                      BadLine{"{\"frame\": 1, \"action\": \"key\", \"key\": \"Banana\"}", "unknown key \"Banana\""},
                      BadLine{"{\"frame\": 1, \"action\": \"click\"}", "\"path\" or \"x\" and \"y\""},
                      BadLine{"{\"frame\": 1, \"action\": \"drag\", \"x\": 1, \"y\": 1}", "exactly one of \"to\""},
                      BadLine{"{\"frame\": 0, \"action\": \"press\"}", "\"frame\" must be a whole number of at least 1"},
                      BadLine{"{\"frame\": 1, \"action\": \"press\", \"colour\": 1}", "unknown key \"colour\""},
                      BadLine{"{\"frame\": 1, \"action\": \"touch_begin\"}", "\"path\" or \"x\" and \"y\""},
                      BadLine{"{\"frame\": 1, \"action\": \"touch_end\", \"finger\": 10}", "\"finger\" must be a whole number from 0 to 9"},
                      BadLine{"{\"seed\": -1}", "\"seed\" must be a whole number from 0"},
                      BadLine{"{\"seed\": 1, \"frame\": 2}", "unknown key \"frame\" in a seed line"},
                      BadLine{"{\"seed\": 1, \"wall_clock\": 1.5}", "\"wall_clock\" must be a whole number of milliseconds"},
                      BadLine{"{\"clock\": 0.1, \"real\": 0}", "a clock line needs \"frame\""},
                      BadLine{"{\"frame\": 1, \"clock\": -0.1, \"real\": 0}", "\"clock\" must be a number of seconds from 0 to 3600"},
                      BadLine{"{\"frame\": 1, \"clock\": 0.1}", "\"real\" must be a number of seconds"},
                      BadLine{"{\"frame\": 1, \"clock\": 0.1, \"real\": 0, \"x\": 1}", "unknown key \"x\" in a clock line"},
                      BadLine{"not json", "syntax error"}));

TEST(InputScriptTest, ReplayLinesGiveTheSeedAndTheClocksOnceEach)
{
    // The seed is 2^64 - 1, the largest unsigned 64-bit value. Read through a double it would be
    // rounded, so it has to be parsed as an integer.
    const auto script = InputScript::Parse("{\"seed\": 18446744073709551615, \"wall_clock\": 1798761600000}\n"
                                           "{\"frame\": 3, \"clock\": 0.25, \"real\": 1.5}\n"
                                           "{\"frame\": 1, \"action\": \"close\"}\n",
                                           "run.jsonl");
    EXPECT_EQ(script->Seed(), 18446744073709551615u);
    EXPECT_EQ(script->SeedLine(), 1);
    EXPECT_EQ(script->WallClock(), 1798761600000);
    // Clock entries are keyed by frame; the "close" action in frame 1 adds none.
    ASSERT_EQ(script->Clock().size(), 1u);
    EXPECT_EQ(script->Clock().at(3).step, 0.25);
    EXPECT_EQ(script->Clock().at(3).realTime, 1.5);
    // The first text repeats the seed, the second repeats the clock of frame 2. Both must fail at
    // the repeated line instead of letting the later value win.
    for (const char* twice : {"{\"seed\": 1}\n{\"seed\": 1}\n", "{\"frame\": 2, \"clock\": 0, \"real\": 0}\n"
                                                                 "{\"frame\": 2, \"clock\": 0, \"real\": 0}\n"}) {
        try {
            InputScript::Parse(twice, "run.jsonl");
            ADD_FAILURE() << "no error for " << twice;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 2: a second"), std::string::npos) << e.what();
        }
    }
}

TEST(UiTypesTest, TemplatesFindTheUiTypesByName)
{
    TypeRegistry registry;
    RegisterUiTypes(registry);
    // Registering a second time must do no harm: the lookups below still have to succeed.
    RegisterUiTypes(registry);
    for (const char* name : {"Canvas", "CanvasScaler", "Image", "Button", "Toggle", "Slider", "EventTrigger", "Camera"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
}

} // namespace
