// The date texts: the offset date in each unit, its text without leading zeros, the rich text,
// the part kept by the YMD variant, and offsets that do not parse.
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "ui/TextAutoSetTime.h"
#include "ui/TextAutoSetTimeYMD.h"

namespace qel {
namespace {

// Builds an inactive object with a plain text and a date component, starts the component, and
// compares what the texts then show with a date worked out from the engine's clock. Make leaves
// the object inactive so that a test can still set fields such as TextPro; activating it and
// running a frame, or calling Start directly, does the work. The text pointer follows the object
// made last, so a loop reads the text of its current case.
class DateTextTest : public ::testing::Test {
protected:
    // An inactive object with a plain text and the component, to be set before it starts.
    template <class T>
    T& Make(TimeType type, std::string offset)
    {
        auto& go = engine::GameObject::Create("Date");
        go.SetActive(false);
        go.AddComponent<engine::RectTransform>();
        text = &go.AddComponent<engine::Text>();
        auto& component = go.AddComponent<T>();
        component.MyTimeType = type;
        component.TimeOffset = std::move(offset);
        return component;
    }

    // Formats with the component's own function, so the offset test checks the arithmetic alone.
    // The format itself is pinned by literals in the first test.
    static std::string Expected(const std::shared_ptr<engine::DateTime>& date) { return TextAutoSetTime::DateText(*date); }

    engine::Runtime rt{{.clock = engine::ClockMode::FixedStep}};
    engine::Text* text = nullptr;
};

TEST_F(DateTextTest, TheDateIsWrittenWithoutLeadingZeros)
{
    EXPECT_EQ(TextAutoSetTime::DateText(engine::DateTime(2024, 3, 5)), "2024-3-5");
    // The time of day must not show in the text or push the date on: 23:59 still gives the 31st.
    EXPECT_EQ(TextAutoSetTime::DateText(engine::DateTime(1999, 12, 31, 23, 59)), "1999-12-31");
}

TEST_F(DateTextTest, EachUnitMovesTodayByTheOffset)
{
    const auto now = engine::DateTime::get_Now();
    // The rows cover a sign, a fraction, a step of thirteen months that crosses a year boundary on
    // any day, 48 hours as two days, and an offset of zero that leaves today.
    const struct {
        TimeType type;
        const char* offset;
        std::shared_ptr<engine::DateTime> expected;
    } cases[] = {
        {TimeType::Day, "-1", now->AddDays(-1)},   {TimeType::Day, "+2.5", now->AddDays(2.5)},
        {TimeType::Year, "1", now->AddYears(1)},   {TimeType::Mouth, "-13", now->AddMonths(-13)},
        {TimeType::Hours, "48", now->AddHours(48)}, {TimeType::Minutes, "0", now},
    };
    for (const auto& c : cases) {
        auto& component = Make<TextAutoSetTime>(c.type, c.offset);
        auto& rich = component.get_gameObject().AddComponent<engine::RichText>();
        // Set while the object is inactive, because the start writes the same date to both texts.
        component.TextPro = &rich;
        component.get_gameObject().SetActive(true);
        rt.Frame();
        EXPECT_EQ(text->text, Expected(c.expected)) << c.offset;
        EXPECT_EQ(rich.text, text->text) << c.offset;
    }
}

TEST_F(DateTextTest, AnOffsetThatIsNotANumberOfTheUnitFailsTheStart)
{
    // "1.5" fails for Year although Day takes "+2.5", so what parses depends on the unit. "3s"
    // must fail as a whole and not be read as 3.
    const struct {
        TimeType type;
        const char* offset;
    } cases[] = {{TimeType::Year, "1.5"}, {TimeType::Mouth, ""}, {TimeType::Day, "tomorrow"}, {TimeType::Seconds, "3s"}};
    for (const auto& c : cases) {
        auto& component = Make<TextAutoSetTime>(c.type, c.offset);
        try {
            // Called directly on the inactive object, so that the exception reaches this test's
            // handler.
            component.Start();
            ADD_FAILURE() << "no error for " << c.offset;
        } catch (const std::invalid_argument& e) {
            // The message has to quote the offset as it was entered and name the object, which
            // lets a wrong setting be found in a scene.
            EXPECT_NE(std::string(e.what()).find(fmt::format("TimeOffset \"{}\"", c.offset)), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"Date\""), std::string::npos) << e.what();
        }
    }
}

TEST_F(DateTextTest, TheYmdVariantKeepsOnePartForItsRichText)
{
    const auto yesterday = engine::DateTime::get_Now()->AddDays(-1);
    // Seconds has no part of its own in this variant: the preset "kept" stays and is what the rich
    // text receives.
    const struct {
        TimeType type;
        std::string part;
    } cases[] = {
        {TimeType::Year, std::to_string(engine::DateTime::get_Now()->AddYears(1)->get_Year())},
        {TimeType::Mouth, std::to_string(engine::DateTime::get_Now()->AddMonths(-1)->get_Month())},
        {TimeType::Day, std::to_string(yesterday->get_Day())},
        {TimeType::Seconds, "kept"},
    };
    for (const auto& c : cases) {
        auto& component = Make<TextAutoSetTimeYMD>(c.type, c.type == TimeType::Year ? "1" : "-1");
        component.Text = "kept";
        auto& rich = component.get_gameObject().AddComponent<engine::RichText>();
        component.TextPro = &rich;
        component.get_gameObject().SetActive(true);
        rt.Frame();
        EXPECT_EQ(component.Text, c.part);
        EXPECT_EQ(rich.text, c.part);
    }
}

} // namespace
} // namespace qel
