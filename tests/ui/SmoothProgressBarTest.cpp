// The ring progress bar: smoothing toward the target at Speed per second, the jump without tween,
// the unclamped value, the percentage label, the wait for a shown value, and loading from a
// template. Also the label format itself.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "ui/PercentLabel.h"
#include "ui/SmoothProgressBar.h"
#include "ui/WidgetTypes.h"

namespace qel {
namespace {

using namespace std::chrono_literals;

// Rounding comes before grouping: 9.99999 is 999.999 percent, which rounds to 1000.0 and so gains
// a comma. The minus sign stands outside the groups. The two smallest values lie on either side of
// the rounding step, 0.05 percent giving 0.1 and 0.049 percent giving 0.0.
TEST(PercentLabel, OneDecimalWithGroupsOfThree)
{
    const struct {
        float fraction;
        const char* label;
    } cases[] = {
        {0.4567f, "45.7%"},        {12.345f, "1,234.5%"},     {0.0f, "0.0%"},
        {-0.5f, "-50.0%"},         {1.0f, "100.0%"},          {-12.345f, "-1,234.5%"},
        {9.99999f, "1,000.0%"},    {10000.0f, "1,000,000.0%"}, {0.0005f, "0.1%"},
        {0.00049f, "0.0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentLabel(c.fraction), c.label) << c.fraction;
}

// Only the sign of the first argument counts, not its size: 1e-30 still gives the full 0.5. Zero
// of either sign gives 0, so there is no tolerance around it.
TEST(SmoothProgressBarMode, SignOfOriginTimesMode)
{
    const struct {
        float origin, mode, expected;
    } cases[] = {{0.3f, 2, 2}, {-0.3f, 2, -2}, {0, 2, 0}, {-0.0f, 2, 0}, {1e-30f, 0.5f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_EQ(SmoothProgressBar::SetVectorMode(c.origin, c.mode), c.expected) << c.origin;
}

class SmoothProgressBarTest : public ::testing::Test {
protected:
    // The runtime member is initialized before this body runs, although it is declared further
    // down, so the objects have a runtime to be created in. The ring is added before the bar
    // because the bar looks for one on its own object when it is enabled.
    SmoothProgressBarTest()
    {
        auto& object = engine::GameObject::Create("Bar");
        object.AddComponent<engine::RectTransform>();
        ring = &object.AddComponent<Annulus>();
        bar = &object.AddComponent<SmoothProgressBar>();

        auto& labelObject = engine::GameObject::Create("Label");
        labelObject.AddComponent<engine::RectTransform>();
        label = &labelObject.AddComponent<engine::Text>();
        // The label is assigned after the bar was enabled, so it gets its first text from a later
        // write of the value.
        bar->ProgressTips = label;
    }

    // Reads the value back from the ring, so it needs one: a bar without a ring throws here.
    float Shown() const { return bar->get_DisplayValue(); }

    // With the fixed step every frame counts as 1/60 of a second however long it really takes,
    // which lets the tests predict values per frame.
    engine::Runtime rt{{.clock = engine::ClockMode::FixedStep}};
    Annulus* ring = nullptr;
    SmoothProgressBar* bar = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(SmoothProgressBarTest, RisesBySpeedEachFrameAndReachesTheTargetAfterAboutASecond)
{
    bar->targetValue = 1;
    // The loop ends at 59 because the shown value must still be below the target there.
    for (int frame = 1; frame <= 59; ++frame) {
        rt.Frame();
        ASSERT_NEAR(Shown(), frame / 60.0f, 1e-5f) << "frame " << frame;
        ASSERT_LT(Shown(), 1.0f) << "frame " << frame;
    }
    // Sixty float steps of 1/60 fall a hair short of 1; the next frame closes the gap exactly.
    rt.Run(2);
    EXPECT_EQ(Shown(), 1.0f);
    // More frames at the target must not move the value. The comparison is exact, so the last step
    // has to land on the target and not swing around it.
    rt.Run(10);
    EXPECT_EQ(Shown(), 1.0f);
    EXPECT_EQ(ring->get_fillAmount(), 1.0f);
}

TEST_F(SmoothProgressBarTest, FallsTowardALowerTargetAtItsSpeed)
{
    // Tweening is switched off just to put the bar at 1 in a single frame, then on again for the
    // fall.
    bar->set_OpenTween(false);
    bar->targetValue = 1;
    rt.Frame();
    bar->set_OpenTween(true);
    bar->Speed = 3;
    bar->targetValue = 0.5f;
    rt.Frame();
    // Speed 3 gives 3/60 = 0.05 a frame: 1 becomes 0.95, and eight more frames bring 0.55. One
    // step is left then, and the second of the next two frames absorbs any float remainder before
    // the exact check.
    EXPECT_NEAR(Shown(), 0.95f, 1e-6f);
    rt.Run(8);
    EXPECT_NEAR(Shown(), 0.55f, 1e-5f);
    rt.Run(2);
    EXPECT_EQ(Shown(), 0.5f);
    rt.Run(5);
    EXPECT_EQ(Shown(), 0.5f);
}

TEST_F(SmoothProgressBarTest, WithoutTweenJumpsToTheTargetInOneFrame)
{
    bar->set_OpenTween(false);
    EXPECT_FALSE(bar->get_OpenTween());
    EXPECT_FALSE(bar->_openTween);
    bar->targetValue = 0.7f;
    rt.Frame();
    EXPECT_EQ(Shown(), 0.7f);
    EXPECT_EQ(label->text, "70.0%");
}

TEST_F(SmoothProgressBarTest, ValueIsNotClampedAndTheLabelFollowsTheShownValue)
{
    bar->targetValue = 1.5f;
    rt.Frame();
    // After one frame the bar shows 1/60, which is 1.7 percent. A label made from the target would
    // already read 150.0%.
    EXPECT_EQ(label->text, PercentLabel(Shown()));
    EXPECT_EQ(label->text, "1.7%");
    // At 1/60 a frame, 1.5 takes about 90 frames, so 100 are enough to arrive. The ring's fill
    // passes 1 without being cut off.
    rt.Run(100);
    EXPECT_EQ(Shown(), 1.5f);
    EXPECT_EQ(label->text, "150.0%");
}

TEST_F(SmoothProgressBarTest, EnablingTakesTheRingOnItsObjectAndShowsZero)
{
    bar->targetValue = 0.4f;
    bar->set_OpenTween(false);
    rt.Frame();
    ASSERT_EQ(Shown(), 0.4f);

    bar->set_enabled(false);
    // Cleared while the bar is disabled, so the next enable has to find the ring again. No frame
    // runs after that enable: the reset to zero and the new label text must happen within it,
    // though the target is still 0.4.
    bar->progressBar = nullptr;
    bar->set_enabled(true);
    EXPECT_EQ(bar->progressBar.Get(), ring);
    EXPECT_EQ(ring->get_fillAmount(), 0.0f);
    EXPECT_EQ(label->text, "0.0%");
}

// A missing ring is reported once as a warning when the component is added. After that, frames and
// direct writes are ignored and do not touch the label either, while a read throws because there
// is no value to give.
TEST_F(SmoothProgressBarTest, WithoutARingWritingDoesNothingAndReadingFailsNamingTheObject)
{
    std::vector<std::string> warnings;
    engine::ScopedLogListener listener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning)
            warnings.emplace_back(text);
    });
    auto& object = engine::GameObject::Create("Bare");
    auto& bare = object.AddComponent<SmoothProgressBar>();
    // An assertion rather than an expectation, since the next line reads the first entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Bare\""), std::string::npos) << warnings[0];

    auto& bareLabel = engine::GameObject::Create("BareLabel").AddComponent<engine::Text>();
    bareLabel.text = "kept";
    bare.ProgressTips = bareLabel;
    bare.targetValue = 1;
    rt.Run(3);
    bare.set_DisplayValue(0.5f);
    EXPECT_EQ(bareLabel.text, "kept");
    try {
        (void)bare.get_DisplayValue();
        FAIL() << "read a value without a ring";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "SmoothProgressBar on \"Bare\": progressBar names no ring");
    }
}

// Lets real time pass between frames, so that every frame's check of the wait is due.
void SlowFrame(engine::Runtime& rt)
{
    // The sleep passes real time only. The game clock is fixed, so the bar still moves by the same
    // step.
    std::this_thread::sleep_for(2ms);
    rt.Frame();
}

TEST_F(SmoothProgressBarTest, WaitCompletesInTheFrameTheShownValueReachesIt)
{
    bar->targetValue = 1;
    auto wait = bar->WaitDisplayFullAsync(0.5f);
    EXPECT_FALSE(wait.IsCompleted());
    int reachedAt = 0;
    int completedAt = 0;
    // Each frame notes first whether the value has arrived and then whether the wait is done. A
    // wait that ended too early would leave reachedAt at 0, and one that ended late would give a
    // higher frame number.
    for (int frame = 1; frame <= 40 && completedAt == 0; ++frame) {
        SlowFrame(rt);
        if (reachedAt == 0 && Shown() >= 0.5f)
            reachedAt = frame;
        if (wait.IsCompleted())
            completedAt = frame;
    }
    // At 1/60 a frame, 0.5 is reached around frame 30. The bound rules out both a jump to the
    // target and a value that never arrived.
    ASSERT_GT(reachedAt, 25);
    EXPECT_EQ(completedAt, reachedAt);
    EXPECT_NO_THROW(wait.Result());
}

TEST_F(SmoothProgressBarTest, WaitForAValueAlreadyShownCompletesAtOnce)
{
    // The bar already shows 0, so the task is complete on return, without a frame.
    auto wait = bar->WaitDisplayFullAsync(0);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_NO_THROW(wait.Result());
}

TEST_F(SmoothProgressBarTest, WaitFailsWhenTheBarIsDestroyedFirst)
{
    // The target stays below the awaited 1, so the value can never complete this wait and only the
    // destruction can end it.
    bar->targetValue = 0.1f;
    auto wait = bar->WaitDisplayFullAsync(1);
    SlowFrame(rt);
    // Destroys the component, not its object. The pointer must not be used from here on; the rest
    // of the test looks only at the task.
    engine::Object::Destroy(bar);
    for (int frame = 0; frame < 5 && !wait.IsCompleted(); ++frame)
        SlowFrame(rt);
    ASSERT_TRUE(wait.IsFaulted());
    EXPECT_THROW(wait.Result(), engine::DestroyedObjectError);
}

TEST(SmoothProgressBarTemplate, LoadsItsSettingsFromATemplate)
{
    engine::Runtime rt({.clock = engine::ClockMode::FixedStep});
    auto& registry = engine::TypeRegistry::Default();
    engine::RegisterUiTypes(registry);
    RegisterWidgetTypes(registry);
    const engine::TemplateLoader loader(registry);
    // The template names no progressBar, so the bar has to take the Annulus from its own object.
    // The label reference is a path that begins with the root's own name, and it points to a child
    // listed later in the same template.
    auto tree = loader.LoadTemplate(R"({
        "name": "Loading",
        "components": [
            {"type": "RectTransform"},
            {"type": "Annulus"},
            {"type": "SmoothProgressBar", "Speed": 2, "targetValue": 1,
             "ProgressTips": {"ref": "Loading/Percent", "component": "Text"}}
        ],
        "children": [{"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]
    })",
                                    "Loading.prefab");
    auto& screen = rt.Place(std::move(tree), nullptr, &rt.Scenes().GetActiveScene());
    auto& bar = *screen.GetComponent<SmoothProgressBar>();
    EXPECT_EQ(bar.progressBar.Get(), screen.GetComponent<Annulus>());
    // Speed 2 gives 2/60 a frame, so 15 frames make 0.5. With the default speed the bar would show
    // only 0.25, which proves the setting was loaded.
    rt.Run(15);
    EXPECT_NEAR(bar.get_DisplayValue(), 0.5f, 1e-5f);
    EXPECT_EQ(bar.ProgressTips->text, "50.0%");
}

} // namespace
} // namespace qel
