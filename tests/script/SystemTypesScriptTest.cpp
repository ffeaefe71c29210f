// What content scripts reach of the engine and system types beside the player's classes: the
// string builder, dates and time spans, and the script host's own environment and Main.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "LuaHostTestSupport.h"
#include "lua/LuaError.h"
#include "script/LuaLoader.h"

using namespace qel;

namespace {

using SystemTypesScriptTest = qel::test::LuaHostFixture;

// Runs Lua content against native system types and the script host, then brings the results back
// to C++ as tuples. Each test writes a Main.lua on top of the journaling Main and calls
// StartLuaEnv, which runs that chunk; only then can DoString on the current environment read its
// globals or evaluate more code. Main:Start runs later, through StartShowUI. The StringBuilder
// result comes from inserting ">" at 0 and removing one character at 1, the leading "第", and its
// length of 13 counts characters, not UTF-8 bytes.
TEST_F(SystemTypesScriptTest, ContentBuildsTextWithTheStringBuilder)
{
    WriteScript("Main.lua", qel::test::JournalingMain + R"(
        local sb = native.StringBuilder('第')
        sb:Append(1); sb:Append('步 '); sb:Append(2.5); sb:AppendLine()
        sb:AppendLine('done'); sb:Insert(0, '>'); sb:Remove(1, 1)
        built, length = sb:ToString(), sb.Length
        sb:Clear()
        cleared = sb.Length
    )");
    LuaLoader::StartLuaEnv();
    const auto [built, length, cleared] =
        LuaLoader::get_LuaEnv()->DoString<std::tuple<std::string, int, int>>("return built, length, cleared");
    EXPECT_EQ(built, ">1步 2.5\ndone\n");
    EXPECT_EQ(length, 13);
    EXPECT_EQ(cleared, 0);
}

TEST_F(SystemTypesScriptTest, ContentComputesAndFormatsDates)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    LuaLoader::StartLuaEnv();
    // 23:30 on 31 December plus 45 minutes is 00:15 on 1 January 2025, a Wednesday. Measured from
    // midnight of 31 December that is 24.25 hours. Compare gives 1 because the date is later than
    // now minus a thousand years.
    const auto [text, english, span, order, weekday] =
        LuaLoader::get_LuaEnv()->DoString<std::tuple<std::string, std::string, double, int, int>>(R"(
        local D = native.DateTime
        local due = D(2024, 12, 31, 23, 30):AddMinutes(45)
        local english = due:ToString('dddd HH:mm', D.Language.English)
        return due:ToString('yyyy年MM月dd日 dddd'), english, due:Subtract(D(2024, 12, 31)).TotalHours,
               D.Compare(due, D.Now:AddYears(-1000)), due.DayOfWeek
    )");
    EXPECT_EQ(text, "2025年01月01日 星期三");
    EXPECT_EQ(english, "Wednesday 00:15");
    EXPECT_DOUBLE_EQ(span, 24.25);
    EXPECT_EQ(order, 1);
    EXPECT_EQ(weekday, 3);
    // Midnight is expected for Today, and the language may also be given as a string instead of
    // the enum value used above.
    EXPECT_TRUE(LuaLoader::get_LuaEnv()->DoString<bool>(
        "return native.DateTime.Today.Hour == 0 and native.DateTime.DayOfWeek.Wednesday == 3 and "
        "native.DateTime(2024, 2, 29):ToString('dddd', 'English') == 'Thursday'"));
}

TEST_F(SystemTypesScriptTest, ANativeErrorOfTheTypesReachesTheScriptNamingTheValue)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    LuaLoader::StartLuaEnv();
    // pcall turns each native exception into false and a message. 2023 is not a leap year, so its
    // February ends at 28; the builder holds "ab", so positions 0 to 2 are valid and 5 is not.
    const auto [dateOk, dateError, insertOk, insertError] =
        LuaLoader::get_LuaEnv()->DoString<std::tuple<bool, std::string, bool, std::string>>(R"(
        local a, b = pcall(native.DateTime, 2023, 2, 29)
        local c, d = pcall(function() native.StringBuilder('ab'):Insert(5, 'x') end)
        return a, b, c, d
    )");
    EXPECT_FALSE(dateOk);
    EXPECT_NE(dateError.find("day 29 is not from 1 to 28"), std::string::npos) << dateError;
    EXPECT_FALSE(insertOk);
    EXPECT_NE(insertError.find("position 5 is not from 0 to the length 2"), std::string::npos) << insertError;
}

TEST_F(SystemTypesScriptTest, ScriptsReadTheHostsEnvironmentAndMain)
{
    // The comparisons sit in Main:Start, so sawMain and sawEnv are set only once StartShowUI has
    // run.
    WriteScript("Main.lua", qel::test::JournalingMain + R"(
        function Main:Start() sawMain = native.LuaLoader.LuaMain == Main; sawEnv = native.LuaLoader.LuaEnv == _G end
    )");
    LuaLoader::StartLuaEnv();
    LuaLoader::StartShowUI();
    lua::LuaEnv& first = *LuaLoader::get_LuaEnv();
    EXPECT_TRUE(first.DoString<bool>("return sawMain and sawEnv"));
    // Fetched while the first environment is current, because get_LuaEnv returns another one after
    // the restart below. The function still belongs to the first environment when it is called.
    lua::LuaFunction look = first.DoString<lua::LuaFunction>(
        "return function() return native.LuaLoader.LuaEnv == nil and native.LuaLoader.LuaMain == nil end");

    LuaLoader::StartLuaEnv(); // the first environment is replaced: what it reads now belongs elsewhere
    // A script of the replaced environment reads nil for both, not the tables of its successor.
    EXPECT_TRUE(look.Call<bool>());
    // The patch returns its own globals table, which C++ receives as the environment owning it,
    // hence the first one although it has been replaced.
    first.DoString("native.hotfix(native.LuaLoader, 'get_LuaEnv', function() return _G end)");
    EXPECT_EQ(LuaLoader::get_LuaEnv(), &first);
    first.DoString("native.hotfix(native.LuaLoader, 'get_LuaEnv', nil)");
    // Clearing the patch brings back the native getter, which no longer answers with the first
    // environment.
    EXPECT_NE(LuaLoader::get_LuaEnv(), &first);
}

} // namespace
