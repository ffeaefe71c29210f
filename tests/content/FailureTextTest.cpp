/*
 * Checks how server answers and exceptions become text that fits in one line of a message. Control
 * characters are escaped, long text is cut with its full size added, and an exception without
 * usable text gets a fixed description.
 */
#include "content/FailureText.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(FailureTextTest, AShortPlainAnswerIsQuotedAsItIs)
{
    EXPECT_EQ(QuoteAnswer("HTTP 503"), "HTTP 503");
    EXPECT_EQ(QuoteAnswer("版本"), "版本");
}

TEST(FailureTextTest, ControlCharactersCannotStartALineOfTheirOwn)
{
    // Newline, return and tab get their short escapes, other control bytes two capital hex digits.
    // The printable "[2J" after the escape byte stays.
    EXPECT_EQ(QuoteAnswer("a\nb\r\tc\x1b[2J\x7f"), "a\\nb\\r\\tc\\x1B[2J\\x7F");
}

TEST(FailureTextTest, ALongAnswerIsCutOnACharacterBoundaryAndItsLengthSaid)
{
    // The three-byte character starts one byte before the limit, so the kept text runs two bytes
    // over it. Text of exactly MaxQuotedBytes, checked below, is not cut.
    std::string answer = std::string(MaxQuotedBytes - 1, 'x') + "版" + std::string(1 << 20, 'y');
    const std::string quoted = QuoteAnswer(answer);
    // The three bytes of the character that crosses the limit stay together.
    EXPECT_EQ(quoted, std::string(MaxQuotedBytes - 1, 'x') + "版… (" + std::to_string(answer.size()) + " bytes)");
    EXPECT_EQ(QuoteAnswer(std::string(MaxQuotedBytes, 'z')), std::string(MaxQuotedBytes, 'z'));
}

TEST(FailureTextTest, AFailureWithoutAMessageIsNamedNotEmpty)
{
    EXPECT_EQ(FailureText(std::make_exception_ptr(std::runtime_error(""))), "an exception without a message");
    EXPECT_EQ(FailureText(std::make_exception_ptr(42)), "an exception that is not a std::exception");
    EXPECT_EQ(FailureText(std::make_exception_ptr(std::runtime_error(std::string(5000, 'e')))).size(),
              MaxQuotedBytes + std::string("… (5000 bytes)").size());
}

} // namespace
} // namespace qel
