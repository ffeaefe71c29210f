// The typewriter on the fixed-step clock (60 frames a second): plain and fading output, the end
// callback's states (interrupted, completed at once when disabled, completed by a speed change),
// and markup that is laid out but never typed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestScene.h"
#include "engine/Time.h"
#include "engine/ui/RichText.h"
#include "ui/Typewriter.h"

namespace qel {
namespace {

using engine::test::UiTestScene;

// Puts a RichText and a Typewriter on one object of a UI test scene, and the tests advance them
// one frame at a time through ui.Frame(). End states arrive through the callback from Record() and
// gather in ends, so a test can loop until ends fills and then check both the state and how often
// it was reported.
class TypewriterTest : public ::testing::Test {
protected:
    TypewriterTest()
    {
        auto& go = UiTestScene::AddRect(ui.canvas->get_gameObject(), "Line", {500, 500}, {1200, 100});
        text = &go.AddComponent<engine::RichText>();
        typewriter = &go.AddComponent<Typewriter>();
        ui.Frame(); // the output of the empty scene text starts and ends
    }

    Typewriter::OutputEnd Record()
    {
        // The callback captures the fixture and appends, so a second report of the same output
        // would show up as an extra element.
        return [this](TypewriterState state) { ends.push_back(state); };
    }

    // Alpha of the first vertex of character k.
    int Alpha(int k)
    {
        // characterInfo is indexed by laid-out character, and vertexIndex leads from there to the
        // character's first vertex in the colour array.
        const auto& info = text->get_textInfo().characterInfo[static_cast<std::size_t>(k)];
        return text->VertexColors()[static_cast<std::size_t>(info.vertexIndex)].a;
    }

    // Outlives the scene, whose teardown may still end an output.
    std::vector<TypewriterState> ends;
    UiTestScene ui;
    engine::RichText* text = nullptr;
    Typewriter* typewriter = nullptr;
};

TEST_F(TypewriterTest, PlainOutputShowsTheFirstAtOnceAndTenCharactersInAboutHalfASecond)
{
    // The field is set directly, before the output starts; going through set_FadeRange during an
    // output would complete it.
    typewriter->_fadeRange = 0;
    typewriter->OutputText("abcdefghij", Record());
    EXPECT_EQ(text->get_maxVisibleCharacters(), 1);
    EXPECT_EQ(typewriter->get_State(), TypewriterState::Outputting);
    const double start = engine::Time::get_time();
    int shown = 1;
    // At 20 characters a second and 60 frames a second a character is due about every third frame,
    // so a step of two in one frame would mean skipped output.
    while (ends.empty()) {
        ui.Frame();
        ASSERT_LE(text->get_maxVisibleCharacters(), shown + 1) << "at most one more per frame";
        shown = text->get_maxVisibleCharacters();
        // The time limit turns an output that never ends into a failure instead of an endless
        // loop.
        ASSERT_LT(engine::Time::get_time() - start, 1.0);
    }
    // Ten characters at 20 a second take 0.5 seconds; the tolerance is a little over three frames.
    EXPECT_NEAR(engine::Time::get_time() - start, 0.5, 0.06);
    EXPECT_EQ(ends, std::vector{TypewriterState::Completed});
    EXPECT_EQ(text->get_maxVisibleCharacters(), 10);
}

TEST_F(TypewriterTest, FadingOutputFadesTheHeadInAndEndsWithEveryCharacterOpaque)
{
    typewriter->_fadeRange = 2;
    typewriter->OutputText("ab c", Record());
    // With a fade range the characters are all visible from the start, and alpha alone hides those
    // whose turn has not come.
    EXPECT_EQ(text->get_maxVisibleCharacters(), 4);
    const int firstStep = Alpha(0);
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(firstStep, 255);
    EXPECT_EQ(Alpha(1), 0);
    const double start = engine::Time::get_time();
    while (ends.empty()) {
        ui.Frame();
        ASSERT_LT(engine::Time::get_time() - start, 1.0);
    }
    EXPECT_EQ(ends, std::vector{TypewriterState::Completed});
    // Index 2 is the space in "ab c", so it is left out of the alpha check.
    for (int k : {0, 1, 3})
        EXPECT_EQ(Alpha(k), 255) << k;
    // Four characters at 20 a second, the last one opaque two intervals after it started.
    EXPECT_NEAR(engine::Time::get_time() - start, 0.25, 0.06);
}

TEST_F(TypewriterTest, ANewTextInterruptsTheRunningOutputAndStartsFromTheBeginning)
{
    typewriter->_fadeRange = 0;
    std::vector<TypewriterState> first;
    typewriter->OutputText("long text here", [&first](TypewriterState s) { first.push_back(s); });
    // Ten frames are a sixth of a second, enough for about three characters but far from the whole
    // text.
    for (int i = 0; i < 10; ++i)
        ui.Frame();
    ASSERT_GT(text->get_maxVisibleCharacters(), 1);
    typewriter->OutputText("new", Record());
    // The old callback runs inside the second OutputText call, before any further frame, and the
    // new one has not been called yet.
    EXPECT_EQ(first, std::vector{TypewriterState::Interrupted});
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(text->text, "new");
    EXPECT_EQ(text->get_maxVisibleCharacters(), 1);
    EXPECT_EQ(typewriter->get_State(), TypewriterState::Outputting);
}

TEST_F(TypewriterTest, ADisabledTypewriterCompletesAtOnceShowingAll)
{
    typewriter->set_enabled(false);
    typewriter->OutputText("hello", Record());
    EXPECT_EQ(ends, std::vector{TypewriterState::Completed});
    EXPECT_EQ(text->get_maxVisibleCharacters(), 5);
}

TEST_F(TypewriterTest, ChangingSpeedOrFadeRangeCompletesTheOutput)
{
    // One frame is less than one character's interval at 20 a second and also at the 40 left over
    // from the first round, so the output is still running when the setter ends it.
    for (bool speed : {true, false}) {
        ends.clear();
        typewriter->OutputText("abcdef", Record());
        ui.Frame();
        if (speed)
            typewriter->set_OutputSpeed(40);
        else
            typewriter->set_FadeRange(3);
        EXPECT_EQ(ends, std::vector{TypewriterState::Completed}) << speed;
        EXPECT_EQ(text->get_maxVisibleCharacters(), 6) << speed;
        EXPECT_EQ(Alpha(5), 255) << speed;
    }
}

TEST_F(TypewriterTest, MarkupIsNeverTypedOut)
{
    typewriter->_fadeRange = 0;
    typewriter->OutputText("<color=#FF0000>ab</color><b>c</b>", Record());
    ASSERT_EQ(text->get_textInfo().characterCount, 3);
    // Starts with the count right after OutputText and then adds a value when it changes, so 1, 2,
    // 3 shows that the tags took no steps of their own.
    std::vector<int> counts{text->get_maxVisibleCharacters()};
    while (ends.empty()) {
        ui.Frame();
        if (counts.back() != text->get_maxVisibleCharacters())
            counts.push_back(text->get_maxVisibleCharacters());
    }
    EXPECT_EQ(counts, (std::vector{1, 2, 3}));
    EXPECT_EQ(text->get_textInfo().characterInfo[0].character, U'a');
    EXPECT_EQ(Alpha(0), 255);
}

TEST_F(TypewriterTest, EnablingTypesTheSceneTextFromTheNextFrame)
{
    typewriter->content = "hi";
    typewriter->set_enabled(false);
    typewriter->set_enabled(true);
    // Enabling alone starts nothing: the state stays as it was until the next frame puts content
    // into the text.
    EXPECT_EQ(typewriter->get_State(), TypewriterState::Completed);
    ui.Frame();
    EXPECT_EQ(text->text, "hi");
    EXPECT_EQ(typewriter->get_State(), TypewriterState::Outputting);
    // Disabling a running output interrupts it, whereas a speed change completes it.
    typewriter->set_enabled(false);
    EXPECT_EQ(typewriter->get_State(), TypewriterState::Interrupted);
}

TEST_F(TypewriterTest, ASpeedOfZeroNeverAdvances)
{
    typewriter->_fadeRange = 0;
    typewriter->_outputSpeed = 0;
    typewriter->OutputText("abc", Record());
    // Two seconds, in which 20 characters a second would have typed "abc" many times over.
    for (int i = 0; i < 120; ++i)
        ui.Frame();
    EXPECT_EQ(text->get_maxVisibleCharacters(), 1);
    EXPECT_EQ(typewriter->get_State(), TypewriterState::Outputting);
    // Even an output that cannot advance by itself can be ended by hand, and it reports Completed
    // as usual.
    typewriter->CompleteOutput();
    EXPECT_EQ(ends, std::vector{TypewriterState::Completed});
}

TEST_F(TypewriterTest, ATextDestroyedFirstLeavesTheTypewriterQuiet)
{
    typewriter->OutputText("abc", Record());
    // From here on the fixture's text pointer dangles, so the rest of the test goes through the
    // typewriter only.
    engine::Object::DestroyImmediate(text);
    EXPECT_NO_THROW(typewriter->set_enabled(false));
    EXPECT_THROW(typewriter->OutputText("x", Record()), std::logic_error);
}

} // namespace
} // namespace qel
