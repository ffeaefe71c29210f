// The content check over broken copies of the sample case as the build stages it (its tables
// built): each mistake found once, with its file, and nothing found in the sample itself.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../assets/AssetTestSupport.h"
#include "config/PreloadListTable.h"
#include "config/TableJson.h"
#include "config/TableSource.h"
#include "config/ContentCheck.h"
#include "content/ContentPacker.h"

namespace qel {
namespace {

using namespace assets::testing;

// Tests change a copy of this folder, so the staged sample itself stays as the build left it.
const fs::path StagedSample = fs::path(QEL_BINARY_DIR) / "samples" / "source";
// The rows in the tests follow this column order; several packages within one field are separated
// by '|'.
constexpr const char* PreloadHeader = "Branch,Name,Subpackages,Preloadlist\n";
// Relative to the source folder, so it serves both as the file to edit and as the file the finding
// must name.
constexpr const char* MainLua = "Assets/ART/LuaSrcipt/Main.lua";

// The preload list as text and as the binary table the player reads, both from the same rows.
void WritePreloadList(const fs::path& source, const std::string& rows)
{
    const std::string csv = PreloadHeader + rows;
    WriteText(source / "tables/preloadlist.csv", csv);
    // The bytes are copied into the string by range, so zero bytes inside the table do not cut it
    // short.
    const auto bytes = BuildTable<PreloadListTable>(TableSource::FromCsv(csv)).Bytes();
    WriteText(source / "Assets/ResN/Common/Config/preloadlisttable", std::string(bytes.begin(), bytes.end()));
}

// Replaces the first occurrence only. The text must be present: if the sample changes and no
// longer holds it, the helper fails with the file's name instead of leaving the copy unbroken.
void ReplaceInFile(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text = ReadText(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    WriteText(file, text.replace(at, from.size(), to));
}

// Each test works on its own copy of the sample, and Lines() runs the check over that copy and
// returns the findings as the text a user sees.
class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked first, so a missing staging step gives this message and not an exception from
        // the copy.
        ASSERT_TRUE(fs::exists(StagedSample / "packages.json")) << "the build stages the sample in " << StagedSample;
        fs::copy(StagedSample, source, fs::copy_options::recursive);
    }
    // Without a built-in version the check looks at the source alone; passing one adds the
    // comparison with what is already packed there.
    std::vector<std::string> Lines(const std::optional<BuiltinVersion>& builtin = {}) const
    {
        std::vector<std::string> lines;
        for (const auto& finding : ContentCheck::Run(source, builtin))
            lines.push_back(finding.Line());
        return lines;
    }

    // Declared before source, whose initial value is made from temp.path.
    TempFolder temp;
    fs::path source = temp.path / "case";
};

// The base for the tests below: a finding in the untouched sample would also break their count of
// exactly one.
TEST_F(ContentCheckTest, TheSampleIsClean)
{
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// One row of the table: make breaks a fresh copy, and file and problem say what the single finding
// has to mention.
struct Mistake {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* file;    // the finding's file, under the source folder
    const char* problem; // part of what the finding says is wrong
};

// Each row breaks one thing and expects one line of the form "path: problem — fix", without
// follow-on findings.
TEST_F(ContentCheckTest, EachMistakeIsOneFindingNamingItsFile)
{
    // The preload rows start from the valid "MT0001,Wound care,Anatomy,MainPanel" and spoil one
    // field or add a row. A branch is itself looked up as a package, which is why MT0404 is
    // reported though its Subpackages field is empty. The Lua rows edit one spot, so the rest of
    // the script stays as staged.
    const std::vector<Mistake> mistakes{
        {"a table that does not build",
         [](const fs::path& s) { WriteText(s / "tables/languagetable.json", R"([{"Key": "start", "Colour": "red"}])"); },
         "tables/languagetable.json", "row 0: \"Colour\" is not a field"},
        {"a binary table cut short",
         [](const fs::path& s) { WriteText(s / "Assets/ResN/Common/Config/preloadlisttable", "\x05"); },
         "Assets/ResN/Common/Config/preloadlisttable", "does not read"},
        {"a preload row naming a package that is not there",
         [](const fs::path& s) { WritePreloadList(s, "MT0001,Wound care,Anatomy|Physiology,MainPanel\n"); },
         "Assets/ResN/Common/Config/preloadlisttable", "names the package Physiology, which packages.json does not have"},
        {"a preload row naming a panel that is not there",
         [](const fs::path& s) { WritePreloadList(s, "MT0001,Wound care,Anatomy,FirstPanel\n"); },
         "Assets/ResN/Common/Config/preloadlisttable", "preloads the panel FirstPanel"},
        {"a preload row with no panel",
         [](const fs::path& s) { WritePreloadList(s, "MT0001,Wound care,Anatomy,\n"); },
         "Assets/ResN/Common/Config/preloadlisttable", "branch MT0001 names no panel to preload"},
        {"a preload row for a case with no package",
         [](const fs::path& s) { WritePreloadList(s, "MT0001,Wound care,Anatomy,MainPanel\nMT0404,Missing,,MainPanel\n"); },
         "Assets/ResN/Common/Config/preloadlisttable", "branch MT0404 names the package MT0404"},
        {"a packages.json entry whose folder holds no files",
         [](const fs::path& s) {
             // Emptied, not just removed: an existing folder without files is reported against its
             // bundle, while a missing one, as in the next row, is reported as a path that does
             // not exist.
             fs::remove_all(s / "Assets/ResN/Anatomy");
             fs::create_directories(s / "Assets/ResN/Anatomy");
         },
         "packages.json", "bundle models.bundle of package Anatomy holds no files"},
        {"a packages.json entry whose path does not exist",
         [](const fs::path& s) { fs::remove_all(s / "Assets/ResN/Anatomy"); },
         "packages.json", "package Anatomy: path Assets/ResN/Anatomy does not exist"},
        {"a start-up package left out",
         [](const fs::path& s) { ReplaceInFile(s / "packages.json", R"("name": "CommonShader")", R"("name": "Shaders")"); },
         "packages.json", "there is no package CommonShader"},
        {"a Main.lua that does not compile",
         [](const fs::path& s) { ReplaceInFile(s / MainLua, "function Main:Start()", "function Main:Start("); },
         MainLua, "does not load"},
        {"a Main.lua whose top level fails",
         [](const fs::path& s) { ReplaceInFile(s / MainLua, "Main = {}", "Main = {}\nlocal x = nil + 1"); },
         MainLua, "attempt to perform arithmetic on a nil value — "},
        {"a Main.lua that never finishes loading",
         [](const fs::path& s) { ReplaceInFile(s / MainLua, "Main = {}", "Main = {}\nwhile true do end"); },
         MainLua, "does not finish loading"},
        {"a Main.lua that reaches for the machine",
         [](const fs::path& s) { ReplaceInFile(s / MainLua, "Main = {}", "Main = {}\nos.execute('true')"); },
         MainLua, "does not load"},
        {"a Main.lua that leaves no Main",
         [](const fs::path& s) { ReplaceInFile(s / MainLua, "Main = {}", "Case = {}\nlocal Main = Case"); },
         MainLua, "leaves no global table Main"},
        {"a Main without Start",
         [](const fs::path& s) { ReplaceInFile(s / MainLua, "function Main:Start()", "function Main:Begin()"); },
         MainLua, "Main has no function Start"},
    };
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(mistake.name);
        // The old copy goes first. Mistakes would otherwise add up from row to row, and the copy
        // does not overwrite files that already exist.
        fs::remove_all(source);
        fs::copy(StagedSample, source, fs::copy_options::recursive);
        mistake.make(source);
        const auto lines = Lines();
        // Fatal, because the checks below read lines[0]. The whole list is printed so that an
        // extra finding can be identified.
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        // The path is compared in full with its ": ", so a finding for another file fails even if
        // its text fits.
        EXPECT_TRUE(lines[0].starts_with((source / mistake.file).string() + ": ")) << lines[0];
        EXPECT_NE(lines[0].find(mistake.problem), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(" — "), std::string::npos) << lines[0]; // every finding carries its fix
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    }
}

// A version the built-in folder already ships must keep its content; rebuilding it unchanged is fine.
TEST_F(ContentCheckTest, AShippedVersionWithOtherContentIsFound)
{
    // The packages go into the subfolder Packages, but the check is given the folder above it and
    // finds the manifests in Packages itself.
    const fs::path builtin = temp.path / "builtin";
    (void)ContentPacker::Pack(source, builtin / "Packages", "7", ScrambleSettings{});
    // Carries the same scramble settings the folder was packed with, so the unchanged source is
    // expected to match it.
    const BuiltinVersion same{builtin, "7", ScrambleSettings{}};
    EXPECT_EQ(Lines(same), std::vector<std::string>{});
    // Version 8 is not in the built-in folder, so there is nothing to compare with and nothing to
    // report.
    EXPECT_EQ(Lines(BuiltinVersion{builtin, "8", ScrambleSettings{}}), std::vector<std::string>{});

    // Only a file of Anatomy changes, so one package is reported. The finding names the shipped
    // manifest, not the changed source file.
    WriteText(source / "Assets/ResN/Anatomy/Models/Heart.json", R"({"changed": true})");
    const auto lines = Lines(same);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], (builtin / "Packages/Anatomy/Anatomy_7.manifest").string() +
                            ": version 7 of package Anatomy is already built with other content — build with a new "
                            "--version; a shipped version must keep its content");
}

} // namespace
} // namespace qel
