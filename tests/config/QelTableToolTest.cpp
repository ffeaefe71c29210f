// Runs the built qel-table executable on files in a fresh folder.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "config/LanguageTable.h"
#include "config/PreloadListTable.h"
#include "config/TableReadError.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The outcome of one run of the tool; status is -1 when the process did not exit normally, for
// instance when a signal ended it.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Binary mode keeps every byte as written. A file that cannot be opened gives an empty text rather
// than an error.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, std::string_view text)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tool is started on it. The view's length decides what is written, so embedded zero bytes
    // survive.
    std::ofstream(path, std::ios::binary) << text;
}

class QelTableToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep tests running side by side out of each other's
        // folders.
        folder_ = fs::temp_directory_path() /
                  ("qel-table-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended before TearDown may have left a folder of
        // the same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path File(const std::string& name) const { return folder_ / name; }

    // Arguments are file names of this folder and fixed words, so single quotes suffice.
    ToolRun Tool(const std::vector<std::string>& arguments) const
    {
        std::string command = "'" QEL_BINARY_DIR "/bin/qel-table'";
        for (const auto& argument : arguments)
            command += " '" + argument + "'";
        // Both streams go to fixed file names that the next run overwrites, so the result carries
        // copies of their contents.
        command += " >'" + File("out.txt").string() + "' 2>'" + File("err.txt").string() + "'";
        // The command passes through a shell, and the return value is a wait status that has to be
        // unpacked before it can be compared with an exit code.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(File("out.txt")), ReadText(File("err.txt"))};
    }

    // Parses a file written by the tool with the table class itself, so a mistake shared by the
    // tool's build and dump commands would still show.
    template <class Table>
    Table ReadTable(const std::string& name) const
    {
        const std::string bytes = ReadText(File(name));
        ByteBuffer buffer(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return Table(std::move(buffer));
    }

private:
    fs::path folder_;
};

TEST_F(QelTableToolTest, CsvToBinaryToJsonGivesTheRowsBack)
{
    // The rows cover a comma and a line break inside quotes, empty lists, and an empty branch,
    // which is a valid key.
    WriteText(File("preload.csv"), "Branch,Name,Subpackages,Preloadlist\r\n"
                                   "A01,\"Wound care, part 1\",CaseA|Shared,MainPanel|Extra\r\n"
                                   "B02,\"两行\n名称\",,\r\n"
                                   ",empty branch,X,\r\n");
    const ToolRun build = Tool({"build", File("preload.csv").string(), "--type", "preload", "-o", File("preload").string()});
    ASSERT_EQ(build.status, 0) << build.err;

    const ToolRun dump = Tool({"dump", File("preload").string(), "--type", "preload"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    // The ordered JSON type compares members in sequence, so this checks field order as well as
    // values.
    EXPECT_EQ(ordered_json::parse(dump.out), ordered_json::parse(R"([
        {"Branch": "A01", "Name": "Wound care, part 1", "Subpackages": ["CaseA", "Shared"],
         "Preloadlist": ["MainPanel", "Extra"]},
        {"Branch": "B02", "Name": "两行\n名称", "Subpackages": [], "Preloadlist": []},
        {"Branch": "", "Name": "empty branch", "Subpackages": ["X"], "Preloadlist": []}
    ])"));
}

TEST_F(QelTableToolTest, WrittenFileReadsBackWithTheTableClasses)
{
    WriteText(File("texts.json"), R"([
        {"Key": "start", "Chinese": "开始", "Einglish": "Start"},
        {"Key": "quit", "Chinese": "退出", "Einglish": "Quit"}
    ])");
    const ToolRun build = Tool({"build", File("texts.json").string(), "--type", "language", "-o", File("lang").string()});
    ASSERT_EQ(build.status, 0) << build.err;
    const auto languages = ReadTable<LanguageTable>("lang");
    ASSERT_EQ(languages.DataList().size(), 2u);
    EXPECT_EQ(languages.DataList()[0].Key, "start");
    EXPECT_EQ(languages.Get("quit").ToString(), "{ Key:quit,Chinese:退出,Einglish:Quit,}");

    // This source has no Name column: a header may leave out fields of the record.
    WriteText(File("preload.csv"), "Branch,Subpackages,Preloadlist\nCASE01,CasePkg|CommonUI,Panel\n");
    ASSERT_EQ(Tool({"build", File("preload.csv").string(), "--type", "preload", "-o", File("pre").string()}).status, 0);
    EXPECT_EQ(ReadTable<PreloadListTable>("pre").Get("CASE01").Subpackages,
              (TextListField{"CasePkg", "CommonUI"}));
}

TEST_F(QelTableToolTest, DumpOfABrokenFileNamesTheOffsetAndFails)
{
    // Two records announced, the second cut inside its Key.
    WriteText(File("cut"), std::string("\x02\x01k\x00\x00\x03" "ab", 8));
    // Byte 0 is the count and record 0 takes bytes 1 to 4, so record 1 starts at byte 5. Its key
    // claims three bytes, but two follow.
    const ToolRun dump = Tool({"dump", File("cut").string(), "--type", "language"});
    EXPECT_NE(dump.status, 0);
    // The first record is intact, yet nothing of it is printed: a failing dump leaves standard
    // output empty.
    EXPECT_EQ(dump.out, "");
    EXPECT_NE(dump.err.find("table LanguageTable, record 1, byte 5: string at byte 5 of length 3 runs past the end"),
              std::string::npos)
        << dump.err;

    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end. The second "k" record starts at byte 5, like the cut one above.
    WriteText(File("dup"), std::string("\x02\x01k\x00\x00\x01k\x00\x00", 9));
    const ToolRun duplicate = Tool({"dump", File("dup").string(), "--type", "language"});
    EXPECT_NE(duplicate.status, 0);
    EXPECT_NE(duplicate.err.find("record 1, byte 5: duplicate key \"k\""), std::string::npos) << duplicate.err;
}

TEST_F(QelTableToolTest, BuildOfADuplicateKeyFailsAndWritesNothing)
{
    WriteText(File("dup.csv"), "Key,Chinese,Einglish\na,1,one\nb,2,two\na,3,three\n");
    const ToolRun build = Tool({"build", File("dup.csv").string(), "--type", "language", "-o", File("out").string()});
    EXPECT_NE(build.status, 0);
    EXPECT_NE(build.err.find("line 4: duplicate key \"a\""), std::string::npos) << build.err;
    EXPECT_FALSE(fs::exists(File("out")));
}

TEST_F(QelTableToolTest, BuildIntoAMissingFolderMakesItOrNamesWhyNot)
{
    WriteText(File("texts.json"), R"([{"Key": "k", "Chinese": "中", "Einglish": "E"}])");
    // Neither "new" nor "new/deeper" exists yet, so the tool has to create more than one level.
    const ToolRun made = Tool({"build", File("texts.json").string(), "--type", "language", "-o", File("new/deeper/lang").string()});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(ReadTable<LanguageTable>("new/deeper/lang").Get("k").Einglish, "E");

    WriteText(File("plain"), "a file where a folder should be");
    // A regular file already has the name of the needed folder, so creating the folder cannot
    // succeed.
    const ToolRun refused = Tool({"build", File("texts.json").string(), "--type", "language", "-o", File("plain/lang").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("cannot create the folder " + File("plain").string() + ": "), std::string::npos) << refused.err;
}

TEST_F(QelTableToolTest, UsageErrorsFail)
{
    WriteText(File("t.txt"), "Key\n");
    // The exit code tells two kinds of failure apart: 1 for this build from a .txt file, 2 for a
    // type the tool does not know or a call with no arguments. Asking for help is a success.
    EXPECT_EQ(Tool({"build", File("t.txt").string(), "--type", "language", "-o", File("o").string()}).status, 1);
    EXPECT_EQ(Tool({"dump", File("t.txt").string(), "--type", "score"}).status, 2);
    EXPECT_EQ(Tool({}).status, 2);
    const ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("qel-table build preloadlist.csv --type preload -o preloadlisttable"), std::string::npos);
}

} // namespace
} // namespace qel
