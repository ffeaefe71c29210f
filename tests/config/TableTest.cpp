/*
 * Tests the binary table reader on bytes encoded from records or written by hand. A file is a
 * record count followed by the fields of each record, and reading gives both a list in file order
 * and a map by key. Failures must name the table, the record and the byte offset, so many tests
 * compute those positions from the encoded lengths. Others check that record texts stay valid when
 * a table is moved, and that the earliest fault in the file is the one reported.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/LanguageTable.h"
#include "config/PreloadListTable.h"
#include "config/RecordFields.h"
#include "config/TableKeyNotFound.h"
#include "config/TableReadError.h"

namespace qel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Records written by hand view static texts.
LanguageItem Text(std::string_view key, std::string_view chinese, std::string_view english)
{
    LanguageItem item;
    item.Key = key;
    item.Chinese = chinese;
    item.Einglish = english;
    return item;
}

PreloadItem Branch(std::string_view branch, std::string_view name, TextListField subpackages, TextListField preload)
{
    PreloadItem item;
    item.Branch = branch;
    item.Name = name;
    item.Subpackages = std::move(subpackages);
    item.Preloadlist = std::move(preload);
    return item;
}

// Writes the count and then the records back to back, with no padding or index between them; the
// offsets expected below rely on this.
template <class Record>
Bytes Encode(const std::vector<Record>& records)
{
    ByteBuffer buffer;
    buffer.WriteSize(records.size());
    for (const auto& record : records)
        WriteFields(record, buffer);
    return buffer.Bytes();
}

template <class Table>
Table Read(Bytes bytes)
{
    ByteBuffer buffer(std::move(bytes));
    return Table(std::move(buffer));
}

// Returns the error by value so that a test can inspect several of its parts. A table that reads
// without error throws a different type, which fails the test instead of passing unnoticed.
template <class Table>
TableReadError ReadError(Bytes bytes)
{
    try {
        Read<Table>(std::move(bytes));
    } catch (const TableReadError& e) {
        return e;
    }
    throw std::logic_error("the table read without an error");
}

TEST(TableTest, SingleZeroByteIsAnEmptyTable)
{
    EXPECT_TRUE(Read<PreloadListTable>({0x00}).DataList().empty());
    const auto languages = Read<LanguageTable>({0x00});
    EXPECT_TRUE(languages.DataList().empty());
    EXPECT_TRUE(languages.DataMap().empty());
}

TEST(TableTest, NegativeCountIsAnEmptyTableAndTrailingBytesAreIgnored)
{
    // The five bytes from F0 to the third zero are the count, with its sign bit set; the last two
    // bytes are never read as a record.
    EXPECT_TRUE(Read<LanguageTable>({0xF0, 0x80, 0x00, 0x00, 0x00, 0x01, 0x02}).DataList().empty());
    // One record, "k" with two empty texts, ends at byte 4; the two FF bytes after it are not
    // examined.
    const auto table = Read<LanguageTable>({0x01, 0x01, 'k', 0x00, 0x00, 0xFF, 0xFF});
    ASSERT_EQ(table.DataList().size(), 1u);
    EXPECT_EQ(table.DataList()[0].Key, "k");
}

TEST(TableTest, EmptyFileFailsAtTheRecordCount)
{
    const auto error = ReadError<PreloadListTable>({});
    EXPECT_EQ(error.Table(), "PreloadListTable");
    // The failure comes before the first record, so there is no index to give, and the message
    // says "record count" instead.
    EXPECT_FALSE(error.RecordIndex().has_value());
    EXPECT_EQ(error.Offset(), 0u);
    EXPECT_STREQ(error.what(), "table PreloadListTable, record count, byte 0: "
                               "compact integer at byte 0 is past the end of the data");
}

TEST(TableTest, ReadsPreloadRecordsInFileOrderWithTheirKeys)
{
    const auto table = Read<PreloadListTable>(Encode<PreloadItem>(
        {Branch("B02", "row B02", {"CasePkg", "Shared"}, {"MainPanel", "Other"}), Branch("A01", "row A01", {}, {"Start"})}));
    ASSERT_EQ(table.DataList().size(), 2u);
    // B02 was written first and stays first: the list is not sorted by key.
    EXPECT_EQ(table.DataList()[0].Branch, "B02");
    EXPECT_EQ(table.DataList()[1].Branch, "A01");
    EXPECT_EQ(table.Get("B02").Subpackages, (TextListField{"CasePkg", "Shared"}));
    EXPECT_EQ(table["A01"].Preloadlist, (TextListField{"Start"}));
    // Compares addresses: the lookup points at the record in the list, not at a copy.
    EXPECT_EQ(table.GetOrDefault("A01"), &table.DataList()[1]);
    EXPECT_EQ(table.DataMap().size(), 2u);
    EXPECT_EQ(table.Get("B02").ToString(),
              "{ Branch:B02,Name:row B02,Subpackages:[CasePkg,Shared],Preloadlist:[MainPanel,Other],}");
    EXPECT_EQ(table.Get("A01").ToString(), "{ Branch:A01,Name:row A01,Subpackages:[],Preloadlist:[Start],}");
}

TEST(TableTest, AbsentKeyFailsInGetAndIsNothingInGetOrDefault)
{
    const auto table = Read<LanguageTable>(Encode<LanguageItem>({Text("hello", "你好", "Hello")}));
    // Keys match by exact case, so "hello" does not answer for "Hello"; the absent key gives a
    // null pointer here and an exception from Get.
    EXPECT_EQ(table.GetOrDefault("Hello"), nullptr);
    try {
        table.Get("Hello");
        FAIL() << "Get found a key that the table lacks";
    } catch (const TableKeyNotFound& e) {
        EXPECT_EQ(e.Key(), "Hello");
        EXPECT_STREQ(e.what(), "table LanguageTable has no key \"Hello\"");
    }
    EXPECT_THROW(table["Hello"], TableKeyNotFound);
}

TEST(TableTest, EmptyKeyIsAValidKey)
{
    const auto table = Read<LanguageTable>(Encode<LanguageItem>({Text("", "中", "en"), Text("b", "", "")}));
    EXPECT_EQ(table.Get("").Chinese, "中");
    EXPECT_EQ(table.Get("").ToString(), "{ Key:,Chinese:中,Einglish:en,}");
    EXPECT_EQ(table.Get("b").ToString(), "{ Key:b,Chinese:,Einglish:,}");
}

// Each element needs at least a length byte, so a list cannot hold more elements than there are
// bytes left. An excessive list count is shortened, whereas an excessive record count is an error.
TEST(TableTest, ListCountInARecordIsCutToTheBytesLeft)
{
    // Branch "A", Name "", Subpackages empty, Preloadlist count 5 with two bytes left: two empty names.
    const auto table = Read<PreloadListTable>({0x01, 0x01, 'A', 0x00, 0x00, 0x05, 0x00, 0x00});
    EXPECT_EQ(table.Get("A").Preloadlist, (TextListField{"", ""}));
}

TEST(TableTest, TruncatedFileNamesTableRecordAndOffset)
{
    // 02 | 02 k 1 01 a 01 b | 02 k 2 01 c 01 d: the second record starts at byte 8.
    const Bytes whole = Encode<LanguageItem>({Text("k1", "a", "b"), Text("k2", "c", "d")});
    ASSERT_EQ(whole.size(), 15u);
    struct Cut {
        std::size_t length;
        std::size_t record;
        std::size_t offset;
    };
    // The offset is the start of the field that does not fit, not the place of the cut. With 10
    // bytes the key's length at byte 8 is present but its text is cut, giving 8; with 12 bytes the
    // text "c" is missing, giving 11, where that field starts. Lengths 14 and 13 both give 13,
    // since the last field lacks either its text or everything.
    const Cut cuts[] = {{14, 1, 13}, {13, 1, 13}, {12, 1, 11}, {10, 1, 8}, {8, 1, 8}, {3, 0, 1}, {1, 0, 1}};
    for (const auto& cut : cuts) {
        const auto error = ReadError<LanguageTable>(Bytes(whole.begin(), whole.begin() + cut.length));
        EXPECT_EQ(error.Table(), "LanguageTable");
        EXPECT_EQ(error.RecordIndex(), cut.record) << "cut at " << cut.length;
        EXPECT_EQ(error.Offset(), cut.offset) << "cut at " << cut.length;
    }
    EXPECT_STREQ(ReadError<LanguageTable>(Bytes(whole.begin(), whole.begin() + 14)).what(),
                 "table LanguageTable, record 1, byte 13: string at byte 13 of length 1 runs past the end (0 left)");
}

TEST(TableTest, ACountFarBeyondTheBytesFailsAtTheEndWithoutReservingForIt)
{
    // 268,435,455 records announced, one there.
    Bytes bytes{0xEF, 0xFF, 0xFF, 0xFF};
    const Bytes one = Encode<LanguageItem>({Text("k", "a", "b")});
    // Skips the count byte of the encoded table, so that its one record follows the large count
    // directly.
    bytes.insert(bytes.end(), one.begin() + 1, one.end());
    const auto error = ReadError<LanguageTable>(bytes);
    EXPECT_EQ(error.RecordIndex(), 1u);
    // Four count bytes and a record of six make 10, where the second record would have to start.
    EXPECT_EQ(error.Offset(), bytes.size());
}

TEST(TableTest, LengthPastTheEndFails)
{
    // One record whose Branch claims 200 bytes.
    const auto error = ReadError<PreloadListTable>({0x01, 0x80, 0xC8, 'A', 'B'});
    EXPECT_EQ(error.RecordIndex(), 0u);
    // The length 200 takes two bytes, 80 C8; the offset points at the length, not at the text
    // after it.
    EXPECT_EQ(error.Offset(), 1u);
}

TEST(TableTest, DuplicateKeyFailsAtTheRepeatingRecord)
{
    const Bytes languages = Encode<LanguageItem>({Text("a", "", ""), Text("b", "", ""), Text("a", "x", "y")});
    const auto error = ReadError<LanguageTable>(languages);
    EXPECT_EQ(error.RecordIndex(), 2u);
    EXPECT_EQ(error.Offset(), 9u); // 1 count byte, then two records of 4 bytes
    EXPECT_STREQ(error.what(), "table LanguageTable, record 2, byte 9: duplicate key \"a\"");

    // Empty keys are keys like any other, so two of them clash.
    const auto preload = ReadError<PreloadListTable>(Encode<PreloadItem>({Branch("", "row ", {}, {}), Branch("", "row ", {}, {})}));
    EXPECT_EQ(preload.Table(), "PreloadListTable");
    EXPECT_EQ(preload.RecordIndex(), 1u);
    EXPECT_EQ(preload.Offset(), 9u); // 1 count byte, then a record of 8 bytes
}

TEST(TableTest, RecordTextsLiveAsLongAsTheTableMovedOrNot)
{
    // The second record's Chinese text has a stray byte, read as U+FFFD into a copy the table keeps.
    Bytes bytes = Encode<LanguageItem>({Text("first", "中文", "one"), Text("second", "x?y", "two")});
    // Swapping one byte for another after encoding leaves the length prefixes correct, while FF
    // can never occur in valid UTF-8.
    std::replace(bytes.begin(), bytes.end(), std::uint8_t('?'), std::uint8_t(0xFF));
    std::optional<LanguageTable> moved;
    {
        LanguageTable read = Read<LanguageTable>(std::move(bytes));
        // The source table is destroyed at the end of this block, so the records read below must
        // view storage that moved along with the table.
        moved.emplace(std::move(read));
    }
    EXPECT_EQ(moved->Get("first").Chinese, "中文");
    // The replacement character takes three bytes where the stray one took one, so the text cannot
    // be a view of the original bytes.
    EXPECT_EQ(moved->Get("second").Chinese, "x\xEF\xBF\xBDy");
    EXPECT_EQ(moved->DataList()[1].Einglish, "two");
}

TEST(TableTest, AKeyRepeatedBeforeARecordThatDoesNotReadIsTheError)
{
    Bytes bytes = Encode<LanguageItem>({Text("a", "", ""), Text("a", "", ""), Text("b", "", "")});
    // Cuts the third record, so the file has two faults: a repeat in record 1 and a truncation in
    // record 2. The earlier one must be reported.
    bytes.pop_back();
    const auto error = ReadError<LanguageTable>(bytes);
    EXPECT_EQ(error.RecordIndex(), 1u);
    EXPECT_STREQ(error.what(), "table LanguageTable, record 1, byte 5: duplicate key \"a\"");
    // Without the repeat, the cut record is the error.
    Bytes distinct = Encode<LanguageItem>({Text("a", "", ""), Text("c", "", ""), Text("b", "", "")});
    distinct.pop_back();
    EXPECT_EQ(ReadError<LanguageTable>(distinct).RecordIndex(), 2u);
}

// Keys are mapped in batches as records are read: across batches, the first fault in file order is
// still the one reported, and every key finds its record.
TEST(TableTest, ALongTableReportsItsFirstFaultInFileOrder)
{
    struct Case {
        std::optional<std::size_t> repeat; // this record repeats record 5's key
        std::optional<std::size_t> cut;    // the file ends inside this record
        std::size_t faulty;
        const char* what;
    };
    // Where a case has both faults, the earlier wins: a repeat at 70 comes before a cut at 90,
    // while a cut at 40 ends the file before the repeat at 95 is reached.
    const Case cases[] = {
        {33, std::nullopt, 33, "duplicate key \"key5\""},
        {70, 90, 70, "duplicate key \"key5\""},
        {std::nullopt, 90, 90, "runs past the end"},
        {95, 40, 40, "runs past the end"},
    };
    // A hundred records, each with its key as its English text.
    const auto hundred = [](std::optional<std::size_t> repeat) {
        // An empty optional equals no index, so without a repeat all hundred keys differ.
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < 100; ++i)
            keys.push_back(repeat == i ? "key5" : "key" + std::to_string(i));
        return keys;
    };
    const auto encode = [](const std::vector<std::string>& keys) {
        std::vector<LanguageItem> records;
        // The records hold views of these strings, so the loop must bind by reference; a copy
        // would be gone before Encode reads it.
        for (const auto& key : keys)
            records.push_back(Text(key, "", key));
        return Encode(records);
    };
    for (const Case& c : cases) {
        const std::vector<std::string> keys = hundred(c.repeat);
        Bytes bytes = encode(keys);
        // After the file's count byte, each record takes 1 + key + 1 + 1 + key bytes; the cut
        // drops the last byte of its record.
        if (c.cut) {
            // For a cut in record 40, ten records with four-letter keys take 11 bytes each and the
            // next 31 take 13 each: 1 + 110 + 403 = 514, and the file is resized to 513.
            std::size_t end = 1;
            for (std::size_t i = 0; i <= *c.cut; ++i)
                end += 2 * keys[i].size() + 3;
            bytes.resize(end - 1);
        }
        const auto error = ReadError<LanguageTable>(bytes);
        EXPECT_EQ(error.RecordIndex(), c.faulty) << c.what;
        EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
    }
    const std::vector<std::string> keys = hundred(std::nullopt);
    const auto table = Read<LanguageTable>(encode(keys));
    EXPECT_EQ(table.DataMap().size(), 100u);
    // Looks up each key and compares the English text, which equals the key, so an entry mapped to
    // the wrong record would show.
    for (const auto& key : keys)
        EXPECT_EQ(table.Get(key).Einglish, key);
}

TEST(TableTest, TranslateTextLeavesTheseRecordsAlone)
{
    auto table = Read<LanguageTable>(Encode<LanguageItem>({Text("k", "中", "en")}));
    int calls = 0;
    // Counting the calls and comparing the record are separate checks: the count would also reveal
    // a translator whose result was dropped.
    table.TranslateText([&](std::string_view, std::string_view) {
        ++calls;
        return std::string("changed");
    });
    table.Resolve({{"LanguageTable", &table}});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(table.Get("k").ToString(), "{ Key:k,Chinese:中,Einglish:en,}");
}

} // namespace
} // namespace qel
