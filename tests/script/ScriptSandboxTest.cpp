// The content's environment is a sandbox: every removed function is absent from a content script
// and calling it is an ordinary script error after which the session goes on; every kept one works.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "LuaHostTestSupport.h"
#include "engine/DateTime.h"
#include "lua/LuaError.h"
#include "script/LuaLoader.h"

using namespace qel;

namespace {

struct Removed {
    const char* name; // as a script writes it
    const char* call; // a use by content, run from Main:Start()
};

// {marker} is a file that a working call would create.
const Removed removedCases[] = {
    {"io", "io.open('{marker}', 'w')"},
    {"dofile", "dofile('{marker}')"},
    {"loadfile", "loadfile('{marker}')"},
    {"os.execute", "os.execute('touch {marker}')"},
    {"os.remove", "os.remove('{marker}')"},
    {"os.rename", "os.rename('{marker}', '{marker}.moved')"},
    {"os.tmpname", "os.tmpname()"},
    {"os.getenv", "os.getenv('HOME')"},
    {"os.setlocale", "os.setlocale('C')"},
    {"package.loadlib", "package.loadlib('{marker}', 'luaopen_x')"},
    {"package.searchpath", "package.searchpath('x', '{marker}')"},
    {"debug.getinfo", "debug.getinfo(1)"},
    {"debug.getregistry", "debug.getregistry()"},
    {"debug.sethook", "debug.sethook(print, 'l')"},
    {"debug.getlocal", "debug.getlocal(1, 1)"},
    {"debug.setupvalue", "debug.setupvalue(print, 1, nil)"},
    {"debug.setmetatable", "debug.setmetatable(1, {})"},
    {"debug.upvaluejoin", "debug.upvaluejoin(print, 1, print, 1)"},
    {"os.exit", "os.exit(3)"}, // last: with it in place, the test process ends here
};

struct Kept {
    const char* expression;
    const char* shown; // tostring of its value
};

const Kept keptCases[] = {
    {"string.format('%05.1f', 3.14159)", "003.1"},
    {"('abc'):upper()", "ABC"},
    {"table.concat({ 'a', 'b' }, ',')", "a,b"},
    {"math.max(3, 7)", "7"},
    {"utf8.char(27493, 39588)", "步骤"},
    {"coroutine.wrap(function() coroutine.yield('yielded') end)()", "yielded"},
    {"os.date('!%Y-%m-%d %H:%M', 86400 + 60)", "1970-01-02 00:01"},
    {"os.time({ year = 2024, month = 2, day = 29, hour = 12 }) > 0", "true"},
    {"type(os.clock())", "number"},
    {"os.difftime(10, 4)", "6.0"},
    {"debug.traceback('here'):find('^here\\nstack traceback') ~= nil", "true"},
    {"load('return 1 + 2')()", "3"},
    {"load('return Main ~= nil and native ~= nil')()", "true"},
    {"load('return x', 'chunk', 't', { x = 'own table' })()", "own table"},
    {"select(2, load(string.dump(function() end))):find('binary') ~= nil", "true"},
    {"select(2, load(string.dump(function() end), 'dumped', 'b')):find('binary') ~= nil", "true"},
    {"require('Helper.lua').name", "helper"},
    {"pcall(require, 'lpeg')", "false"},
    {"select('#', pcall(error, 'e'))", "2"},
    {"tostring(setmetatable({}, { __tostring = function() return 'meta' end }))", "meta"},
    {"collectgarbage('count') > 0", "true"},
};

std::string Replaced(std::string text, const std::string& marker)
{
    for (auto at = text.find("{marker}"); at != std::string::npos; at = text.find("{marker}"))
        text.replace(at, 8, marker);
    return text;
}

using ScriptSandboxTest = qel::test::LuaHostFixture;

TEST_F(ScriptSandboxTest, RemovedFunctionsAreAbsentAndCallingOneIsAScriptErrorAfterWhichTheSessionGoesOn)
{
    const std::string marker = (folder / "made-by-script").string();
    for (const Removed& removed : removedCases) {
        SCOPED_TRACE(removed.name);
        WriteScript("Main.lua", qel::test::JournalingMain + "function Main:Start() " + Replaced(removed.call, marker) +
                                    " end\n");
        LuaLoader::StartLuaEnv();
        lua::LuaEnv& env = *LuaLoader::get_LuaEnv();
        EXPECT_TRUE(env.DoString<bool>(std::string("return ") + removed.name + " == nil"));
        try {
            LuaLoader::StartShowUI();
            ADD_FAILURE() << "the call worked";
        } catch (const lua::LuaError& e) {
            EXPECT_NE(e.Message().find("attempt to"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("a nil value"), std::string::npos) << e.Message();
        }
        LuaLoader::Restart();
        EXPECT_EQ(LuaLoader::get_LuaEnv(), &env);
        EXPECT_EQ(Journal(), "chunk Init SetModule(0) Restart");
        EXPECT_FALSE(std::filesystem::exists(marker));
        LuaLoader::DisposeLuaEnv();
    }
}

TEST_F(ScriptSandboxTest, KeptFunctionsWorkFromContent)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    WriteScript("Helper.lua", "return { name = 'helper' }");
    LuaLoader::StartLuaEnv();
    lua::LuaEnv& env = *LuaLoader::get_LuaEnv();
    for (const Kept& kept : keptCases) {
        SCOPED_TRACE(kept.expression);
        EXPECT_EQ(env.DoString<std::string>(std::string("return tostring(") + kept.expression + ")"), kept.shown);
    }
}

// A recorded or replayed run keeps its own wall clock; the scripts' clock functions and DateTime
// read it, so that a replay sees the times its recording saw.
TEST_F(ScriptSandboxTest, TheClockFunctionsReadTheRuntimesWallClock)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    LuaLoader::StartLuaEnv();
    lua::LuaEnv& env = *LuaLoader::get_LuaEnv();
    // 2027-01-01 00:00:00.250 UTC; the frames below take far less than the remaining 0.75 s.
    engine::Runtime replayed({.clock = engine::ClockMode::FixedStep, .wallClockAtStart = 1798761600250});
    replayed.Run(3);
    EXPECT_EQ(env.DoString<std::string>("return tostring(os.time())"), "1798761600");
    EXPECT_EQ(env.DoString<std::string>("return os.date('!%Y-%m-%d %H:%M:%S')"), "2027-01-01 00:00:00");
    EXPECT_EQ(env.DoString<std::string>("return os.date('!%Y', 0)"), "1970");
    EXPECT_EQ(engine::DateTime::get_UtcNow()->get_Year(), 2027);
}

} // namespace
