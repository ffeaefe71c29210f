/*
 * Checks the way from CSV or JSON text through source rows to the binary table, and from a table
 * back to JSON. Successful builds are read again by the table classes, so the assertions look at
 * decoded records and not at the builder's own state. Failing sources are compared by their whole
 * message, which locates the fault by line for CSV and by zero-based row for JSON.
 */
#include "config/TableJson.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/LanguageTable.h"
#include "config/PreloadListTable.h"

namespace qel {
namespace {

using nlohmann::ordered_json;

// Copies the bytes, because the table consumes the buffer it is given and the built one is const.
template <class Table>
Table ReadBack(const ByteBuffer& built)
{
    ByteBuffer buffer(built.Bytes());
    return Table(std::move(buffer));
}

// Parsing and building share one try block, since either step may reject a source: an unclosed
// quote in the first, a duplicate key in the second. Exceptions of other types pass through and
// fail the test.
std::string SourceError(std::string_view text, bool csv)
{
    try {
        const auto rows = csv ? TableSource::FromCsv(text) : TableSource::FromJson(text);
        BuildTable<PreloadListTable>(rows);
    } catch (const TableSourceError& e) {
        return e.what();
    }
    return "no error";
}

TEST(TableJsonTest, CsvListFieldsSplitAtBars)
{
    const auto table = ReadBack<PreloadListTable>(BuildTable<PreloadListTable>(
        TableSource::FromCsv("Branch,Name,Subpackages,Preloadlist\n"
                             "A01,\"First, case\",Pkg1|Pkg2|Pkg3,Panel\n"
                             "B02,,,\n"
                             "C03,x,Only|,\"|\"\n")));
    ASSERT_EQ(table.DataList().size(), 3u);
    EXPECT_EQ(table.Get("A01").Name, "First, case");
    EXPECT_EQ(table.Get("A01").Subpackages, (TextListField{"Pkg1", "Pkg2", "Pkg3"}));
    EXPECT_EQ(table.Get("A01").Preloadlist, (TextListField{"Panel"}));
    EXPECT_TRUE(table.Get("B02").Subpackages.empty());
    // A bar separates, so "Only|" has two elements, the second empty, and a lone "|" has two empty
    // ones. An empty field is a list of none, not of one empty text.
    EXPECT_EQ(table.Get("C03").Subpackages, (TextListField{"Only", ""}));
    EXPECT_EQ(table.Get("C03").Preloadlist, (TextListField{"", ""}));
}

TEST(TableJsonTest, JsonListsAreArraysOrBarSeparatedText)
{
    const auto table = ReadBack<PreloadListTable>(BuildTable<PreloadListTable>(TableSource::FromJson(R"([
        {"Branch": "A01", "Subpackages": ["a|b", "c"], "Preloadlist": "P1|P2"},
        {"Preloadlist": []}
    ])")));
    // Elements of a JSON array are taken whole, so "a|b" stays one element; bars split when the
    // list is given as a single string.
    EXPECT_EQ(table.Get("A01").Subpackages, (TextListField{"a|b", "c"}));
    EXPECT_EQ(table.Get("A01").Preloadlist, (TextListField{"P1", "P2"}));
    EXPECT_EQ(table.Get("A01").Name, "");
    // The second object has no Branch, so its key is the empty text.
    EXPECT_EQ(table.Get("").ToString(), "{ Branch:,Name:,Subpackages:[],Preloadlist:[],}");
}

TEST(TableJsonTest, DumpGivesTheRecordsKeyedByFieldName)
{
    const auto table = ReadBack<LanguageTable>(BuildTable<LanguageTable>(
        TableSource::FromCsv("Einglish,Key,Chinese\nHello,hello,你好\n\"Two\nlines\",multi,两行\n")));
    // The source columns are in another order than the fields; the dump follows the record's
    // order, not the header's.
    EXPECT_EQ(DumpTable(table), ordered_json::parse(R"([
        {"Key": "hello", "Chinese": "你好", "Einglish": "Hello"},
        {"Key": "multi", "Chinese": "两行", "Einglish": "Two\nlines"}
    ])"));
    EXPECT_EQ(DumpTable(table).dump(), R"([{"Key":"hello","Chinese":"你好","Einglish":"Hello"},)"
                                       R"({"Key":"multi","Chinese":"两行","Einglish":"Two\nlines"}])");
}

TEST(TableJsonTest, BadSourcesSayWhere)
{
    const std::pair<std::string_view, std::string> csv[] = {
        {"Branch,Nmae\nA,x\n", "line 2: \"Nmae\" is not a field; the fields are Branch, Name, Subpackages, Preloadlist"},
        {"Branch,Name\nA,x,extra\n", "line 2: 3 fields where the header has 2"},
        {"Branch,Branch\nA,B\n", "line 1: column \"Branch\" appears twice"},
        {"Branch\nA\n\"B\"\n\"\"\"A\"\n\nA\n", "line 6: duplicate key \"A\""},
        {"Branch\n\"A\n", "line 2: a quoted field is not closed"},
        {"", "the CSV text has no header row"},
    };
    for (const auto& [text, message] : csv)
        EXPECT_EQ(SourceError(text, true), message) << text;

    const std::pair<std::string_view, std::string> json[] = {
        {R"([{"Branch": 5}])", "row 0, field \"Branch\": the value must be a string, not number"},
        {R"([{"Branch": "A"}, {"Subpackages": ["a", 1]}])",
         "row 1, field \"Subpackages\": each element must be a string, not number"},
        {R"([{"Preloadlist": {"a": 1}}])",
         "row 0, field \"Preloadlist\": a list must be an array of strings or one string with \"|\" between "
         "elements, not object"},
        {R"([{"Branch": "A"}, "B"])", "row 1: not an object"},
        {R"({"Branch": "A"})", "the JSON text is not an array of records"},
        {R"([{"Branch": "A"}, {"Branch": "A"}])", "row 1: duplicate key \"A\""},
    };
    for (const auto& [text, message] : json)
        EXPECT_EQ(SourceError(text, false), message) << text;
}

TEST(TableJsonTest, EmptySourceBuildsTheOneByteEmptyTable)
{
    // With no records the file is just its count, a single zero byte.
    EXPECT_EQ(BuildTable<LanguageTable>(TableSource::FromCsv("Key,Chinese,Einglish\n")).Bytes(),
              std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(BuildTable<LanguageTable>(TableSource::FromJson("[]")).Bytes(), std::vector<std::uint8_t>{0x00});
}

} // namespace
} // namespace qel
