// The score record's copy in the data folder: its file name from the record id, what it holds,
// and that a run without a data folder, or an id that cannot name a file, fails loudly.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Runtime.h"
#include "records/KeptRecord.h"
#include "records/RecordsError.h"

namespace qel {
namespace {

// These tests follow a record's copy from its file name through writing to removal. Bytes outside
// the kept set become a percent sign and two hex digits, so "../x" gives "%2E%2E%2Fx.json" and
// cannot leave the folder. The percent sign is itself encoded, which keeps an id containing "%2F"
// apart from one containing "/".
TEST(KeptRecord, FileNamesKeepOnlyLettersDigitsDashAndUnderscore)
{
    const struct {
        std::string id;
        std::string name;
    } cases[] = {
        {"77", "77.json"},
        {"a-b_C9", "a-b_C9.json"},
        {"../x", "%2E%2E%2Fx.json"},
        {"id 1%", "id%201%25.json"},
        {"\xE8\xAE\xB0", "%E8%AE%B0.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptRecord::FileNameFor(c.id), c.name) << c.id;
    // An empty id would leave only the extension as a name, so it is refused.
    EXPECT_THROW(KeptRecord::FileNameFor(""), RecordsError);
}

TEST(KeptRecord, IsWrittenIntoTheRecordsFolderAndRemoved)
{
    const auto dataDir = std::filesystem::temp_directory_path() / ("qel-kept-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    {
        // The inner scope ends the runtime before its data folder is deleted below.
        engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep, .dataDir = dataDir}};
        KeptRecord record("a/b", "PUT", "http://platform.test", "/exam/record/a%2Fb", R"({"s":1})", 1700000000);
        record.Write();
        const auto file = dataDir / "Records" / "a%2Fb.json";
        EXPECT_EQ(record.File(), file);
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), record.Text());
        // ordered_json compares members in sequence, so this also fixes the key order; the body
        // stays a string, not nested JSON.
        EXPECT_EQ(nlohmann::ordered_json::parse(text.str()),
                  (nlohmann::ordered_json{{"recordId", "a/b"}, {"method", "PUT"}, {"url", "http://platform.test"},
                                          {"route", "/exam/record/a%2Fb"}, {"time", 1700000000}, {"body", R"({"s":1})"}}));
        record.Remove();
        EXPECT_FALSE(std::filesystem::exists(file));
        // After removal the record no longer names a file.
        EXPECT_TRUE(record.File().empty());
    }
    std::filesystem::remove_all(dataDir);
}

TEST(KeptRecord, ARunWithoutDataFolderCannotKeepIt)
{
    // No dataDir is set here: constructing the record still works, and only Write throws, leaving
    // File() empty.
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    KeptRecord record("77", "PUT", "http://platform.test", "/r/77", "{}", 1700000000);
    EXPECT_THROW(record.Write(), RecordsError);
    EXPECT_TRUE(record.File().empty());
}

} // namespace
} // namespace qel
