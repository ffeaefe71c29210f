/*
 * Pins down how CSV text becomes rows of fields, which line each row reports, and where malformed
 * text is said to fail. Valid inputs are compared as plain nested lists, while line numbers are
 * checked separately on the rows themselves.
 */
#include "config/CsvReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qel {
namespace {

using Fields = std::vector<std::vector<std::string>>;

Fields FieldsOf(std::string_view text)
{
    Fields fields;
    // The returned rows live until the loop ends, so their fields can be moved out instead of
    // copied.
    for (auto& row : CsvReader::ReadAll(text))
        fields.push_back(std::move(row.fields));
    return fields;
}

TEST(CsvReaderTest, ReadsRowsAndFields)
{
    // Blank lines yield no row, yet a line of two commas yields three empty fields. A lone
    // carriage return is kept as text, and a leading byte order mark is dropped.
    const std::pair<std::string_view, Fields> cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {",,\n", {{"", "", ""}}},
        {"\"x, y\",\"two\nlines\",\"say \"\"hi\"\"\"\n", {{"x, y", "two\nlines", "say \"hi\""}}},
        {"\"\",a\n", {{"", "a"}}},
        {"\"a\r\nb\"\r\n", {{"a\r\nb"}}},
        {"\xEF\xBB\xBF" "Key,Chinese\nk,中文\n", {{"Key", "Chinese"}, {"k", "中文"}}},
        {"a\n\n\r\nb\n", {{"a"}, {"b"}}},
        {"a\rb\n", {{"a\rb"}}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(FieldsOf(text), expected) << text;
}

TEST(CsvReaderTest, RowsKnowTheLineTheyStartOn)
{
    const auto rows = CsvReader::ReadAll("h1,h2\n\"multi\nline\",x\n\nlast,y\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 1u);
    EXPECT_EQ(rows[1].line, 2u);
    EXPECT_EQ(rows[2].line, 5u);
}

TEST(CsvReaderTest, MalformedTextFailsWithItsLine)
{
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"a,b\n\"open,b\nc,d\n", 2},  // a quote that is never closed: the line it opened on
        {"a,b\n\"x\"y,b\n", 2},       // text after a closing quote
        {"a\nb\nsa\"y\n", 3},        // a bare quote inside a field
        {"a\nok\n\xFF\n", 3},         // not UTF-8
        {"a\n\"\xC3\"\n", 2},         // a sequence cut short
    };
    for (const auto& [text, line] : cases) {
        try {
            CsvReader::ReadAll(text);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "read: " << text;
        } catch (const CsvError& e) {
            EXPECT_EQ(e.Line(), line) << text;
            EXPECT_TRUE(std::string(e.what()).starts_with("line " + std::to_string(line) + ": ")) << e.what();
        }
    }
}

} // namespace
} // namespace qel
