// The string builder: appending text, numbers and lines, inserting and removing by character
// position in text with multi-byte characters, and positions outside the text refused.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/StringBuilder.h"

using qel::engine::StringBuilder;

namespace {

TEST(StringBuilderTest, AppendsTextNumbersAndLines)
{
    StringBuilder text;
    text.Append("步骤");
    // The braces make the argument an std::int64_t without narrowing, so the call has no doubt
    // between the integer and floating-point forms.
    text.Append(std::int64_t{-12});
    text.Append(2.5);
    text.Append(0.1);
    text.AppendLine();
    text.AppendLine("done");
    EXPECT_EQ(text.ToString(), "步骤-122.50.1\ndone\n");
    // Counts characters, not bytes: 2 + 3 + 3 + 3 for the first line, 4 for "done" and 2 line
    // feeds make 17.
    EXPECT_EQ(text.get_Length(), 17);
    text.Clear();
    EXPECT_EQ(text.ToString(), "");
    EXPECT_EQ(text.get_Length(), 0);
}

TEST(StringBuilderTest, InsertsAndRemovesByCharacterPosition)
{
    StringBuilder text("第一步完成");
    // Position 2 lies after two characters, which is byte 6 in UTF-8, where these take three bytes
    // each.
    text.Insert(2, "个");
    EXPECT_EQ(text.ToString(), "第一个步完成");
    text.Insert(0, "<");
    // A position equal to the length is valid for inserting and appends.
    text.Insert(text.get_Length(), ">");
    EXPECT_EQ(text.ToString(), "<第一个步完成>");
    text.Remove(1, 3);
    EXPECT_EQ(text.ToString(), "<步完成>");
    text.Remove(4, 1);
    EXPECT_EQ(text.ToString(), "<步完成");
    EXPECT_EQ(text.get_Length(), 4);
}

TEST(StringBuilderTest, PositionsOutsideTheTextAreRefusedNamingThem)
{
    StringBuilder text("abc");
    // `message` needs to be only a part of the exception's text, so the repeated cases name just
    // the number.
    struct Refused {
        void (*call)(StringBuilder&);
        const char* message;
    };
    const Refused cases[] = {
        {[](StringBuilder& t) { t.Insert(4, "x"); }, "StringBuilder.Insert: position 4 is not from 0 to the length 3"},
        {[](StringBuilder& t) { t.Insert(-1, "x"); }, "position -1"},
        {[](StringBuilder& t) { t.Remove(2, 2); }, "StringBuilder.Remove: 2 characters from position 2 are not all within the length 3"},
        {[](StringBuilder& t) { t.Remove(0, -1); }, "-1 characters"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.call(text);
            ADD_FAILURE() << "done";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The four refused calls shared one builder, so none of them may have changed it, not even in
    // part.
    EXPECT_EQ(text.ToString(), "abc");
}

} // namespace
