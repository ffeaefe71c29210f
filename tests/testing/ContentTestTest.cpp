// The checks of a test run against a real runtime and scene: lines read beside the input
// script's actions, checks and waits decided in their frames, and the reports written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/UiTypes.h"
#include "testing/ContentTest.h"
#include "testing/TestReport.h"
#include "testing/TreeDump.h"
#include "script/EventManager.h"

using namespace qel::engine;
using qel::testing::ContentCheck;
using qel::testing::ContentTest;
using qel::testing::TestReport;

namespace {

// Handed to every ContentTest below and read back only by the fail-fast test, as the result of
// Runtime::Run. It must differ from what a run without a failure returns, or that test would prove
// nothing.
constexpr int FailStatus = 9;

TEST(ContentCheckTest, WrongCheckLinesAreRefusedNamingTheLineAndWhatIsWrong)
{
    // The error is the part of the message that follows "input script 'checks.jsonl' ".
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {R"({"frame": 1, "assert": "colour", "path": "A", "equals": 1})", "line 2: unknown check \"colour\""},
        {R"({"frame": 1, "assert": "active", "path": "A", "equals": 1})", "line 2: an active check expects true or false"},
        {R"({"frame": 1, "assert": "text", "path": "A"})", "line 2: give exactly one of \"equals\" and \"contains\""},
        {R"({"assert": "active", "path": "A", "equals": true})",
         "line 2: give exactly one of \"frame\", \"time\", \"after\" and \"at\""},
        {R"({"after": 1, "assert": "lua", "expr": "x"})", "line 2: \"after\" needs a wait line above it"},
        {R"({"frame": 1, "wait": "lua", "expr": "x", "within": 1}
{"after": 9000000000000000000, "assert": "lua", "expr": "x"})",
         "line 3: \"after\" must be a whole number of frames from 0 to 2000000000"},
        {R"({"frame": 1, "wait": "active", "path": "A", "equals": true})", "line 2: a wait needs \"within\""},
        {R"({"at": "end", "wait": "lua", "expr": "x", "within": 3})", "line 2: a wait cannot start at the end"},
        {R"({"frame": 1, "assert": "lua", "expr": "x", "equals": 2})", "line 2: a Lua check passes when its expression is true"},
        {R"({"frame": 1, "assert": "text", "path": "A", "equals": "x", "colour": 1})", "line 2: unknown key \"colour\""},
        {R"({"frame": 1, "assert": "active", "wait": "active", "path": "A", "equals": true, "within": 1})",
         "line 2: give exactly one of \"assert\" and \"wait\""},
        {R"({"frame": 1, "assert": "field", "path": "A", "field": "m_Value", "equals": 1})",
         "line 2: \"component\" must be a text that is not empty"},
        {R"({"frame": 1, "assert": "field", "path": "A", "component": "Slider", "field": "", "equals": 1})",
         "line 2: \"field\" must be a text that is not empty"},
        {R"({"frame": 1, "assert": "field", "path": "A", "component": "Text", "field": "text", "contains": "x"})",
         "line 2: \"contains\" checks a text only"},
        {R"({"frame": 1, "assert": "text", "path": "A", "field": "text", "equals": "x"})",
         "line 2: \"component\", \"field\" and \"tolerance\" belong to a field check"},
        {R"({"frame": 1, "assert": "field", "path": "A", "component": "Slider", "field": "m_Value", "equals": 1, "tolerance": -1})",
         "line 2: \"tolerance\" must be a number, 0 or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh ContentTest for each case keeps checks and waits read in one case out of the
        // next. The "after" case without a wait above it depends on this.
        ContentTest test("checks.jsonl", false, FailStatus);
        try {
            (void)InputScript::Parse(std::string("{\"frame\": 1, \"action\": \"move\", \"x\": 1, \"y\": 1}\n") + c.line,
                                     "checks.jsonl", test.LineReader());
            // Reached only when Parse accepts the line. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("input script 'checks.jsonl' ") + c.error), std::string::npos)
                << e.what();
        }
    }
}

// With the check reader attached, an action line with a mistake must still get the parser's own
// message and not one about checks.
TEST(ContentCheckTest, ActionLinesKeepTheirOwnErrors)
{
    ContentTest test("a.jsonl", false, FailStatus);
    // The inner catch compares the whole text and throws again. Without that second throw
    // EXPECT_THROW would see no exception and fail even when the message is right.
    EXPECT_THROW(
        {
            try {
                (void)InputScript::Parse("{\"frame\": 1, \"action\": \"jump\"}\n", "a.jsonl", test.LineReader());
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "input script 'a.jsonl' line 1: unknown action \"jump\"");
                throw;
            }
        },
        std::runtime_error);
    // The refused line was an action, so the reader must not have counted it as a check.
    EXPECT_FALSE(test.HasChecks());
}

// A scene with a panel that shows at frame 4 and a title text.
struct CheckedScene {
    // The members are initialised before this body runs, so the runtime already exists when the
    // first object is created.
    CheckedScene()
    {
        GameObject& canvas = GameObject::Create("Canvas");
        auto panel = std::make_unique<GameObject>("Panel");
        panel->SetActive(false);
        // The local unique_ptr hides the member of the same name, hence the "this->". The canvas
        // takes the ownership; the member is a plain pointer to the child and is good only while
        // that child lives.
        this->panel = &canvas.AddChild(std::move(panel));
        auto title = std::make_unique<GameObject>("Title");
        // The title gets its RectTransform first and its Text second, and the tree dump test
        // relies on that order. The panel gets neither, so the dump has no rect for it.
        title->AddComponent<RectTransform>();
        title->AddComponent<Text>().text = "病例 MT0001";
        canvas.AddChild(std::move(title));
    }
    // Plays frames, showing the panel as frame 4 runs.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // The count still shows the last finished frame here: 3 means that the call below
            // plays frame 4. A test that calls rt.Run directly goes round this loop and never gets
            // the panel shown.
            if (Time::get_frameCount() == 3)
                panel->SetActive(true);
            rt.Frame();
        }
    }
    // The fixed step keeps the frames independent of the machine's speed. Tests declare the scene
    // before their ContentTest, so the ContentTest is destroyed first, while the runtime is still
    // there.
    Runtime rt{{.clock = ClockMode::FixedStep}};
    GameObject* panel = nullptr;
};

// Seven lines cover the ways a check can end: passed or failed in its frame, a wait that passes or
// runs out, a frame the run doesn't reach, and a check made at the end.
TEST(ContentTestTest, ChecksAndWaitsAreDecidedInTheirFramesWithExpectedAndActual)
{
    CheckedScene scene;
    // The returned script is thrown away because all lines are checks; the reader has stored them
    // in the test. Parsing comes before Install, so the checks are known when the first frame
    // runs.
    ContentTest test("run.jsonl", false, FailStatus);
    (void)InputScript::Parse(R"({"frame": 2, "assert": "active", "path": "Canvas/Panel", "equals": false}
{"frame": 2, "assert": "text", "path": "Canvas/Title", "contains": "MT0001"}
{"frame": 2, "assert": "text", "path": "Canvas/Title", "equals": "wrong"}
{"frame": 1, "wait": "active", "path": "Canvas/Panel", "equals": true, "within": 10}
{"frame": 1, "wait": "active", "path": "Canvas/Nothing", "equals": true, "within": 3}
{"frame": 50, "assert": "active", "path": "Canvas/Panel", "equals": true}
{"at": "end", "assert": "session_end", "equals": {"type": 1}}
)",
                             "run.jsonl", test.LineReader());
    test.Install(scene.rt);
    scene.Run(8);
    test.Finish(8, 0.1);
    ASSERT_EQ(test.Results().size(), 7u);
    // Looks a result up by its line number, so the checks below don't depend on the order in which
    // results were decided. It returns a copy, and a missing line throws, which fails the test
    // with the number in the message.
    auto result = [&](int line) {
        for (const auto& r : test.Results())
            if (r.check.Line() == line)
                return r;
        throw std::logic_error("no result for line " + std::to_string(line));
    };
    EXPECT_TRUE(result(1).passed);
    EXPECT_TRUE(result(2).passed);
    EXPECT_FALSE(result(3).passed);
    EXPECT_EQ(result(3).actual, "病例 MT0001");
    EXPECT_TRUE(result(4).passed);
    // The panel is shown just before frame 4 runs. The range lets the wait see it in that frame or
    // in the next one.
    EXPECT_GE(result(4).frame, 4);
    EXPECT_LE(result(4).frame, 5);
    EXPECT_FALSE(result(5).passed);
    // When there is nothing to read, the actual value is an object with an "error" text, and the
    // note tells separately why the wait ended.
    EXPECT_EQ(result(5).actual["error"], "there is no object at 'Canvas/Nothing'");
    EXPECT_EQ(result(5).note, "not reached within 3 frames");
    EXPECT_FALSE(result(6).passed);
    EXPECT_EQ(result(6).note, "never checked: the run ended at frame 8");
    EXPECT_FALSE(result(7).passed);
    // No session ended in this run, so the actual value is null and cannot equal the expected
    // {"type": 1}.
    EXPECT_EQ(result(7).actual, nullptr);
    EXPECT_TRUE(test.Failed());

    const auto report = TestReport::Json(test);
    EXPECT_EQ(report["passed"], false);
    EXPECT_EQ(report["checks"][2]["expected"], "wrong");
    EXPECT_EQ(report["checks"][2]["actual"], "病例 MT0001");
    EXPECT_EQ(report["frames"], 8);
    const std::string junit = TestReport::JUnit(test);
    EXPECT_NE(junit.find("failures=\"4\""), std::string::npos) << junit;
    // The quotes around texts must be escaped, since the message stands inside XML.
    EXPECT_NE(junit.find("line 3: text Canvas/Title equals &quot;wrong&quot;: expected &quot;wrong&quot;, actual "
                         "&quot;病例 MT0001&quot;"),
              std::string::npos)
        << junit;
}

// Lines after a wait start the given number of frames after the frame it passed in, whenever
// that is; after a wait that runs out they never start.
TEST(ContentTestTest, LinesAfterAWaitStartWhenItPasses)
{
    CheckedScene scene;
    ContentTest test("run.jsonl", false, FailStatus);
    auto script = InputScript::Parse(R"({"frame": 1, "wait": "active", "path": "Canvas/Panel", "equals": true, "within": 10}
{"after": 2, "action": "key", "key": "Space"}
{"after": 1, "assert": "active", "path": "Canvas/Panel", "equals": true}
{"after": 0, "wait": "lua", "expr": "x", "within": 2}
{"after": 0, "action": "key", "key": "A"}
{"after": 0, "assert": "active", "path": "Canvas/Panel", "equals": true}
)",
                                     "run.jsonl", test.LineReader());
    // Must come before the script is moved into Input::Install, as the pointer is empty
    // afterwards. It ties the "after" actions to the waits, which the test decides and not the
    // input script.
    test.LeadActionsOf(*script);
    Input::Install(scene.rt, std::move(script));
    test.Install(scene.rt);
    std::int64_t spaceDown = 0;
    bool aDown = false;
    // Runs one place after Input in the frame order, so the keys are looked at once this frame's
    // script actions have been applied. Both variables keep what they saw, because GetKeyDown
    // holds for a single frame.
    scene.rt.AddFrameSystem(Input::FrameOrder + 1, [&] {
        if (Input::GetKeyDown(KeyCode::Space))
            spaceDown = Time::get_frameCount();
        aDown = aDown || Input::GetKey(KeyCode::A);
    });
    // Twelve frames are enough for everything that can happen: with the first wait passing in
    // frame 4 or 5, the last event falls in frame 6 or 7.
    scene.Run(12);
    test.Finish(12, 0.2);
    ASSERT_EQ(test.Results().size(), 4u);
    const auto& shown = test.Results()[0];
    EXPECT_TRUE(shown.passed);
    EXPECT_GE(shown.frame, 4);
    // Had the key never gone down, spaceDown would still be 0 and this would fail, so no separate
    // check is needed.
    EXPECT_EQ(spaceDown, shown.frame + 2);
    EXPECT_TRUE(test.Results()[1].passed);
    EXPECT_EQ(test.Results()[1].frame, shown.frame + 1);
    EXPECT_FALSE(test.Results()[2].passed); // no Lua environment: the wait runs out
    EXPECT_EQ(test.Results()[2].frame, shown.frame + 2);
    EXPECT_FALSE(aDown);
    EXPECT_FALSE(test.Results()[3].passed);
    EXPECT_EQ(test.Results()[3].note, "never checked: its wait on line 4 did not pass");
}

// A slider whose fields are read back as a template writes them, by the registry's names.
TEST(ContentTestTest, FieldChecksReadRegisteredFieldsOfEveryKind)
{
    // The checks find components and fields by their registered names, so the types must be
    // registered before the frames run.
    RegisterUiTypes(TypeRegistry::Default());
    Runtime rt{{.clock = ClockMode::FixedStep}};
    GameObject& canvas = GameObject::Create("Canvas");
    auto drip = std::make_unique<GameObject>("Drip");
    drip->AddComponent<RectTransform>().anchoredPosition = {10, -20.5f};
    auto& image = drip->AddComponent<Image>();
    // Reads back as [1, 0, 0, 1]. The cases match it with "#FF0000" and with [1, 0, 0], so an
    // alpha that is left out counts as 1.
    image.color = {1, 0, 0, 1};
    auto& slider = drip->AddComponent<Slider>();
    // 0.1 has no exact float, so a comparison needs some slack. The cases bound the default:
    // 0.1000001, about 1e-7 away, passes, while 0.1001, about 1e-4 away, fails unless the line
    // gives its own tolerance.
    slider.m_Value = 0.1f;
    // The cases still expect 0.1 for m_Value with this set: a field check reads what is stored and
    // applies none of the slider's rounding.
    slider.wholeNumbers = true;
    slider.direction = Slider::Direction::RightToLeft;
    // A reference reads back as the path of its object and the component's type. The label has an
    // Image too, so a case can show that the right type on the wrong object fails.
    slider.targetGraphic = image;
    auto label = std::make_unique<GameObject>("Label");
    label->AddComponent<RectTransform>();
    // A sprite reads back by the name of its texture, here {"asset": "drop"}. The Image on Drip
    // has no sprite and gives null.
    label->AddComponent<Image>().sprite = Sprite::Create(std::make_shared<Texture2D>("drop", 4, 4));
    label->AddComponent<Text>().text = "滴速";
    // Only the owning pointer moves, not the object, so the references image and slider taken
    // above stay good.
    drip->AddChild(std::move(label));
    canvas.AddChild(std::move(drip));

    // The note must be empty exactly when the case gives none. Cases with nothing to read give
    // none either: their error stands in the actual value, while an expected value that doesn't
    // fit the field is told in the note.
    const struct {
        const char* check; // path, component, field and expected of the line
        bool passes;
        const char* actual; // as JSON; for a failure with nothing to read, a part of its error
        const char* note = "";
    } cases[] = {
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "m_Value", "equals": 0.1)", true, "0.1"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "m_Value", "equals": 0.5)", false, "0.1"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "m_Value", "equals": 0.1000001)", true, "0.1"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "m_Value", "equals": 0.1001)", false, "0.1"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "m_Value", "equals": 0.1001, "tolerance": 0.001)", true,
         "0.1"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "wholeNumbers", "equals": true)", true, "true"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "direction", "equals": "RightToLeft")", true, R"("RightToLeft")"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "direction", "equals": 1)", true, R"("RightToLeft")"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "direction", "equals": "Sideways")", false,
         R"("RightToLeft")", "the expected value does not fit Slider.direction: expected one of LeftToRight, RightToLeft"},
        {R"("path": "Canvas/Drip/Label", "component": "Text", "field": "text", "equals": "滴速")", true, R"("滴速")"},
        {R"("path": "Canvas/Drip", "component": "RectTransform", "field": "anchoredPosition", "equals": [10, -20.5])", true,
         "[10, -20.5]"},
        {R"("path": "Canvas/Drip", "component": "RectTransform", "field": "anchoredPosition", "equals": [10, -20.4], "tolerance": 0.2)",
         true, "[10, -20.5]"},
        {R"("path": "Canvas/Drip", "component": "RectTransform", "field": "anchoredPosition", "equals": [10, -20.4])", false,
         "[10, -20.5]"},
        {R"("path": "Canvas/Drip", "component": "Image", "field": "color", "equals": "#FF0000")", true, "[1, 0, 0, 1]"},
        {R"("path": "Canvas/Drip", "component": "Image", "field": "color", "equals": [1, 0, 0])", true, "[1, 0, 0, 1]"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "targetGraphic", "equals": {"ref": "Canvas/Drip", "component": "Image"})", true,
         R"({"ref": "Canvas/Drip", "component": "Image"})"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "targetGraphic", "equals": {"ref": "Canvas/Drip/Label", "component": "Image"})",
         false, R"({"ref": "Canvas/Drip", "component": "Image"})"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "targetGraphic", "equals": {"ref": "Canvas/Gone", "component": "Image"})", false,
         R"({"ref": "Canvas/Drip", "component": "Image"})", "does not fit Slider.targetGraphic: there is no object at 'Canvas/Gone'"},
        {R"("path": "Canvas/Drip", "component": "Image", "field": "sprite", "equals": null)", true, "null"},
        {R"("path": "Canvas/Drip/Label", "component": "Image", "field": "sprite", "equals": {"asset": "drop"})", true,
         R"({"asset": "drop"})"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "value", "equals": 0.1)", false,
         "Slider has no field \"value\" (its fields: interactable, targetGraphic, onValueChanged, minValue, maxValue, "
         "wholeNumbers, direction, m_Value)"},
        {R"("path": "Canvas/Drip", "component": "Slider", "field": "onValueChanged", "equals": null)", false,
         "Slider.onValueChanged cannot be read"},
        {R"("path": "Canvas/Drip", "component": "Text", "field": "text", "equals": "")", false,
         "'Canvas/Drip' has no Text component (its components: RectTransform, Image, Slider)"},
        {R"("path": "Canvas/Drip", "component": "Sliderr", "field": "m_Value", "equals": 0)", false,
         "no component type is called \"Sliderr\""},
        {R"("path": "Canvas/Gone", "component": "Slider", "field": "m_Value", "equals": 0)", false,
         "there is no object at 'Canvas/Gone'"},
    };
    // One line is written for each case, all for frame 2, so result i belongs to case i and stands
    // on line i + 1 of the script.
    std::string script;
    for (const auto& c : cases)
        script += std::string(R"({"frame": 2, "assert": "field", )") + c.check + "}\n";
    ContentTest test("fields.jsonl", false, FailStatus);
    (void)InputScript::Parse(script, "fields.jsonl", test.LineReader());
    test.Install(rt);
    rt.Frame();
    rt.Frame();
    test.Finish(2, 0);
    // Fatal on purpose, as the loop below indexes the results by case.
    ASSERT_EQ(test.Results().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto& r = test.Results()[i];
        SCOPED_TRACE(c.check);
        EXPECT_EQ(r.passed, c.passes);
        // Parsed without exceptions, because an error text is not JSON and would otherwise throw
        // here. For the slider the comparison is with the double 0.1, so the value read must be
        // given as 0.1 and not as the widened float 0.10000000149.
        const auto actual = nlohmann::json::parse(c.actual, nullptr, false);
        // For numbers, arrays, texts and null, contains gives false, so just an object with an
        // "error" key takes this branch.
        if (r.actual.contains("error"))
            EXPECT_NE(r.actual["error"].get<std::string>().find(c.actual), std::string::npos) << r.actual;
        else
            EXPECT_EQ(r.actual, actual);
        // An empty text is found in any note, so this line alone would let an unexpected note
        // pass; the next one closes that gap.
        EXPECT_NE(r.note.find(c.note), std::string::npos) << r.note;
        EXPECT_EQ(r.note.empty(), std::string_view(c.note).empty()) << r.note;
    }
    const std::string junit = TestReport::JUnit(test);
    EXPECT_NE(junit.find("line 2: field Canvas/Drip Slider.m_Value equals 0.5: expected 0.5, actual 0.1"), std::string::npos)
        << junit;
}

TEST(ContentTestTest, TheScoreRecordRaisedIsReported)
{
    // Lives outside the inner block, so the runtime is still there when the event is raised again
    // after the ContentTest is gone.
    CheckedScene scene;
    {
        ContentTest test("run.jsonl", false, FailStatus);
        test.Install(scene.rt);
        // Before the event the key reads as null, which tells "no score raised" from a score of 0.
        EXPECT_EQ(TestReport::Json(test)["score_record"], nullptr);
        qel::EventManager::ExecuteEvent("GetScoreData", nlohmann::ordered_json{{"score", 87}, {"steps", {1, 2}}});
        EXPECT_EQ(TestReport::Json(test)["score_record"], (nlohmann::json{{"score", 87}, {"steps", {1, 2}}}));
    }
    // Gone with the test run: raising it again reaches nothing that was freed.
    qel::EventManager::ExecuteEvent("GetScoreData", nlohmann::ordered_json{{"score", 1}});
}

TEST(ContentTestTest, FailFastStopsTheRunAtTheFirstFailure)
{
    // The scene's own Run is not used here, so the panel stays hidden and the check in frame 3
    // must fail.
    CheckedScene scene;
    ContentTest test("run.jsonl", true, FailStatus);
    (void)InputScript::Parse(R"({"frame": 3, "assert": "active", "path": "Canvas/Panel", "equals": true})", "run.jsonl",
                             test.LineReader());
    test.Install(scene.rt);
    // Asks for 100 frames, but the failed check ends the run with the status given to the
    // ContentTest. The frame count below proves that it stopped in the very frame of the failure.
    EXPECT_EQ(scene.rt.Run(100), FailStatus);
    EXPECT_EQ(Time::get_frameCount(), 3);
}

// Every error line is reported; a script error (with its traceback) also fails the run.
TEST(ContentTestTest, ScriptErrorsLoggedFailTheRunAndAreReported)
{
    // There is no runtime and no Install in this test: a ContentTest hears the log from its
    // construction on.
    ContentTest test("run.jsonl", false, FailStatus);
    // Keeps the deliberate errors off the console; they reach the ContentTest all the same. It is
    // switched back on before the expectations that follow the last error.
    Log::SetConsole(false);
    Log::Warning("only a warning");
    Log::Error("MainPanel");
    EXPECT_FALSE(test.Failed());
    Log::Error("Lua error: boom\nstack traceback:\n\tMain.lua:3: in function 'Start'");
    Log::SetConsole(true);
    EXPECT_TRUE(test.Failed());
    const auto report = TestReport::Json(test);
    // The warning is not counted. The script error stands in both lists, so "errors" has 2 entries
    // and "script_errors" has 1.
    EXPECT_EQ(report["errors"].size(), 2u);
    ASSERT_EQ(report["script_errors"].size(), 1u);
    EXPECT_NE(report["script_errors"][0].get<std::string>().find("stack traceback"), std::string::npos);
    EXPECT_NE(TestReport::JUnit(test).find("1 script errors logged"), std::string::npos);
}

// A run that logs without end keeps a bounded list, and a late script error still fails it.
TEST(ContentTestTest, ErrorLinesAreKeptUpToALimitAndCountedBeyond)
{
    ContentTest test("run.jsonl", false, FailStatus);
    Log::SetConsole(false);
    // Fills the list and goes 5 beyond it. Plain errors don't fail the run, however many there
    // are.
    for (std::size_t i = 0; i < ContentTest::MaxErrors + 5; ++i)
        Log::Error("noise");
    EXPECT_FALSE(test.Failed());
    // Comes when the list is full, so it is not kept, yet it must still be examined. The traceback
    // is what marks it as a script error, as the text has no "Lua error" in front.
    Log::Error("late\nstack traceback:\n\tMain.lua:1:");
    Log::SetConsole(true);
    EXPECT_TRUE(test.Failed());
    const auto report = TestReport::Json(test);
    EXPECT_EQ(report["errors"].size(), ContentTest::MaxErrors);
    // The 5 lines of noise beyond the limit and the late script error.
    EXPECT_EQ(report["errors_left_out"], 6);
}

TEST(ContentTestTest, AReportIsWrittenWholeOrNamesTheFile)
{
    // A test with no checks and no errors counts as passed, which the report read back below
    // shows.
    ContentTest test("run.jsonl", false, FailStatus);
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("qel-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TestReport::WriteJson(test, dir / "r.json");
    std::ifstream in(dir / "r.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(nlohmann::json::parse(text.str())["passed"], true);
    // No partly written file may remain beside the finished report.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.json.part"));
    std::filesystem::remove_all(dir);
    try {
        // The folder was removed above and the writer doesn't create it, so the write must throw
        // with the full path in its message.
        TestReport::WriteJUnit(test, dir / "missing" / "r.xml");
        ADD_FAILURE() << "written into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "missing" / "r.xml").string()), std::string::npos) << e.what();
    }
}

TEST(TreeDumpTest, TheTreeShowsActiveFlagsTextsRectsAndComponents)
{
    CheckedScene scene;
    // One frame only, so the panel is still hidden and the dump has to list an inactive object.
    scene.Run(1);
    const auto tree = qel::testing::TreeDump::Tree();
    // Stays null when no root is called Canvas; the assertion after the loops then prints the
    // whole tree.
    nlohmann::json canvas;
    for (const auto& s : tree["scenes"])
        for (const auto& root : s["roots"])
            if (root["name"] == "Canvas")
                canvas = root;
    ASSERT_TRUE(canvas.is_object()) << tree.dump(2);
    EXPECT_EQ(canvas["path"], "Canvas");
    // Children come in the order they were added: the panel, then the title.
    ASSERT_EQ(canvas["children"].size(), 2u);
    const auto& panel = canvas["children"][0];
    EXPECT_EQ(panel["path"], "Canvas/Panel");
    EXPECT_EQ(panel["activeSelf"], false);
    EXPECT_FALSE(panel.contains("rect")); // no UI element
    const auto& title = canvas["children"][1];
    EXPECT_EQ(title["text"], "病例 MT0001");
    EXPECT_EQ(title["rect"]["local"].size(), 4u);
    ASSERT_EQ(title["components"].size(), 2u);
    EXPECT_EQ(title["components"][1], (nlohmann::json{{"type", "Text"}, {"enabled", true}}));
}

} // namespace
