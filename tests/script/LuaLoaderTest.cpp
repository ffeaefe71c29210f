// The script host: the order in which content sees its Main called, the calls before and after
// the start, the failures of a start, and the calls a Main lacks.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LuaHostTestSupport.h"
#include "lua/LuaError.h"
#include "script/LuaLoader.h"

using namespace qel;

namespace {

using LuaLoaderTest = qel::test::LuaHostFixture;

// SetModule before the start just stores its value; the start hands it to Main after Init, hence
// SetModule(3). StartShowUI has no once-only guard: two calls give two Start entries.
TEST_F(LuaLoaderTest, ContentSeesChunkThenInitThenSetModuleAndStartOnlyThroughShowUI)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    LuaLoader::SetModule(3);
    LuaLoader::StartLuaEnv();
    EXPECT_EQ(Journal(), "chunk Init SetModule(3)");
    const auto& main = LuaLoader::get_LuaMain()->Table();
    // True only if Init was called as a method, with Main as self. A plain call passing just the
    // arguments would have bound them to self.
    EXPECT_TRUE(main.Get<bool>("initSelf"));
    // GetArgvs holds the whole command line that gtest was given, program name included, so a
    // start that dropped the first entry would not match.
    EXPECT_EQ(main.Get<std::vector<std::string>>("args"), ::testing::internal::GetArgvs());

    LuaLoader::StartShowUI();
    LuaLoader::StartShowUI();
    EXPECT_EQ(Journal(), "chunk Init SetModule(3) Start Start");
}

// The start-up hook runs just before each Main:Start(), and not when there is no Main to start.
TEST_F(LuaLoaderTest, TheStartHookRunsJustBeforeMainStart)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    std::vector<std::string> seen;
    // OnMainStart outlives the test, while the hook captures the local `seen` by reference.
    // Clearing it in a destructor also covers an exit by exception, and being declared after
    // `seen` it runs before `seen` is gone.
    struct ClearHook {
        ~ClearHook() { LuaLoader::OnMainStart = nullptr; }
    } clearHook;
    // The hook reads the journal at the moment it runs, so each snapshot lacks the Start about to
    // be written: the first ends at SetModule(0), the second holds just the first Start. Journal()
    // needs an environment, which the earlier StartShowUI does not have.
    LuaLoader::OnMainStart = [&] { seen.push_back(Journal()); };
    LuaLoader::StartShowUI();
    EXPECT_TRUE(seen.empty());
    LuaLoader::StartLuaEnv();
    LuaLoader::StartShowUI();
    LuaLoader::StartShowUI();
    EXPECT_EQ(seen, (std::vector<std::string>{"chunk Init SetModule(0)", "chunk Init SetModule(0) Start"}));
}

// A renewal asked for before the start is dropped, not queued: its callback does not run then.
// After the start it is Main that invokes the callback, and JournalingMain does so at once, which
// is why `called` can be checked right after the call.
TEST_F(LuaLoaderTest, BeforeTheStartShowUIAndHotRenewalDoNothing)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    bool called = false;
    LuaLoader::StartShowUI();
    LuaLoader::StartHotRenewal([&] { called = true; });
    EXPECT_EQ(LuaLoader::get_LuaEnv(), nullptr);
    EXPECT_EQ(LuaLoader::get_LuaMain(), nullptr);
    EXPECT_FALSE(called);

    LuaLoader::StartLuaEnv();
    LuaLoader::StartHotRenewal([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(Journal(), "chunk Init SetModule(0) StartHotRenewal");
}

// With no Main, Restart performs a full start and Main:Restart is not called. With a Main, it adds
// a Restart entry in the same environment, and neither the chunk nor Init runs again.
TEST_F(LuaLoaderTest, RestartStartsWithoutMainAndOtherwiseOnlyCallsMain)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    LuaLoader::Restart();
    ASSERT_NE(LuaLoader::get_LuaEnv(), nullptr);
    EXPECT_EQ(Journal(), "chunk Init SetModule(0)");

    lua::LuaEnv* env = LuaLoader::get_LuaEnv();
    LuaLoader::Restart();
    EXPECT_EQ(LuaLoader::get_LuaEnv(), env);
    EXPECT_EQ(Journal(), "chunk Init SetModule(0) Restart");
}

// Main is told the module during the start; a later SetModule adds no journal entry. Scripts and
// native code read and write one value, so the 6 set from Lua shows up in the native GameModule.
TEST_F(LuaLoaderTest, SetModuleAfterTheStartChangesOnlyTheStoredValue)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    LuaLoader::StartLuaEnv();
    LuaLoader::SetModule(5);
    EXPECT_EQ(LuaLoader::GameModule, 5);
    EXPECT_EQ(Journal(), "chunk Init SetModule(0)");
    // Scripts reach the same value.
    EXPECT_EQ(LuaLoader::get_LuaEnv()->DoString<int>("native.LuaLoader.SetModule(6); return native.LuaLoader.GameModule"), 6);
    EXPECT_EQ(LuaLoader::GameModule, 6);
}

TEST_F(LuaLoaderTest, ASecondStartRunsMainAgainInAFreshEnvironmentAndKeepsTheOldOneUntilDisposal)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    LuaLoader::StartLuaEnv();
    // This function belongs to the first environment and counts that environment's journal: chunk,
    // Init and SetModule(0) make 3. Calling it after the second start shows that the first
    // environment is still alive.
    lua::LuaFunction old = LuaLoader::get_LuaEnv()->DoString<lua::LuaFunction>("return function() return #journal end");
    // The first environment is still executing this very chunk when the second one starts, so it
    // cannot be closed at that point. DisposeLuaEnv below ends it, and `old` becomes invalid.
    LuaLoader::get_LuaEnv()->DoString("native.LuaLoader.StartLuaEnv()"); // from inside the running environment
    EXPECT_EQ(Journal(), "chunk Init SetModule(0)");
    EXPECT_EQ(old.Call<int>(), 3);

    LuaLoader::DisposeLuaEnv();
    EXPECT_FALSE(old.IsValid());
    EXPECT_EQ(LuaLoader::get_LuaEnv(), nullptr);
}

// One way for a start to fail: `what` becomes part of the test's name, and `message` is a fragment
// looked for in the error text.
struct FailedStart {
    const char* what;
    const char* mainLua; // nullptr: no Main.lua at all
    const char* message;
};

class LuaLoaderFailedStartTest : public qel::test::LuaHostFixture, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(LuaLoaderFailedStartTest, LeavesTheEnvironmentAndNoMain)
{
    if (GetParam().mainLua)
        WriteScript("Main.lua", GetParam().mainLua);
    try {
        LuaLoader::StartLuaEnv();
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot mistake it for the expected error.
        FAIL() << "the start succeeded";
    } catch (const lua::LuaError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // The environment is created before Main.lua runs and survives the error, so a non-null
    // environment does not imply a Main. Callers have to check get_LuaMain() separately.
    EXPECT_NE(LuaLoader::get_LuaEnv(), nullptr);
    EXPECT_EQ(LuaLoader::get_LuaMain(), nullptr);
    LuaLoader::StartShowUI(); // nothing to call
}

// In NoMainTable the script runs without error, but its Main is local to the chunk, so the global
// lookup afterwards finds nothing. Test names built from `what` must stay alphanumeric for gtest.
INSTANTIATE_TEST_SUITE_P(
    Failures, LuaLoaderFailedStartTest,
    ::testing::Values(FailedStart{"MissingScript", nullptr, "module 'Main.lua' not found"},
                      FailedStart{"ScriptError", "error('broken content')", "broken content"},
                      FailedStart{"NoMainTable", "local Main = {}", "left no global table Main"}),
    [](const auto& param) { return std::string(param.param.what); });

struct MissingFunction {
    const char* name;
    // Empty when the start itself is expected to fail, as for Init and SetModule.
    std::function<void()> call;
};

class LuaLoaderMissingFunctionTest : public qel::test::LuaHostFixture,
                                     public ::testing::WithParamInterface<MissingFunction> {};

// The line appended to JournalingMain sets one function to nil after the table is complete, so the
// others remain and the error can be traced to that function alone.
TEST_P(LuaLoaderMissingFunctionTest, FailsNamingTheFunction)
{
    // Main without the one function; the start itself calls Init and SetModule.
    WriteScript("Main.lua", qel::test::JournalingMain + "Main." + GetParam().name + " = nil\n");
    const std::function<void()> call = GetParam().call ? GetParam().call : [] { LuaLoader::StartLuaEnv(); };
    // For functions called after the start, the start runs outside the try block: an error there
    // fails the test instead of passing as the expected one.
    if (GetParam().call)
        LuaLoader::StartLuaEnv();
    try {
        call();
        FAIL() << "the call succeeded";
    } catch (const lua::LuaError& e) {
        EXPECT_EQ(e.Message(), std::string("no such function ") + GetParam().name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Functions, LuaLoaderMissingFunctionTest,
    ::testing::Values(MissingFunction{"Init", nullptr}, MissingFunction{"SetModule", nullptr},
                      MissingFunction{"Start", [] { LuaLoader::StartShowUI(); }},
                      MissingFunction{"Restart", [] { LuaLoader::Restart(); }},
                      MissingFunction{"StartHotRenewal", [] { LuaLoader::StartHotRenewal([] {}); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LuaLoaderTest, AScriptErrorInMainReachesTheNativeCallerWithItsMessage)
{
    // The second definition of Main:Start replaces the journaling one. Lua's error() puts the
    // chunk position before the text, so the check searches for a fragment.
    WriteScript("Main.lua", qel::test::JournalingMain + "function Main:Start() error('no canvas') end\n");
    LuaLoader::StartLuaEnv();
    try {
        LuaLoader::StartShowUI();
        FAIL() << "the error was lost";
    } catch (const lua::LuaError& e) {
        EXPECT_NE(e.Message().find("no canvas"), std::string::npos) << e.Message();
    }
}

TEST_F(LuaLoaderTest, ModulesComeFromTheScriptSourceByTheirWrittenName)
{
    // The name given to require reaches the script source unchanged, extension included, and
    // FolderSource opens it as a file name. The helper's text is added while the chunk runs, hence
    // its place before Init.
    WriteScript("Main.lua", "local helper = require('Helper.lua')\n" + qel::test::JournalingMain +
                                "journal[#journal + 1] = helper.text\n");
    WriteScript("Helper.lua", "return { text = 'helper' }");
    LuaLoader::StartLuaEnv();
    EXPECT_EQ(Journal(), "chunk helper Init SetModule(0)");
}

// Unlike a script that fails, a missing source stops the start before any environment is kept, and
// the error is a std::logic_error.
TEST_F(LuaLoaderTest, AStartWithoutAScriptSourceFailsSayingSo)
{
    LuaLoader::SetScriptSource(nullptr);
    EXPECT_THROW(LuaLoader::StartLuaEnv(), std::logic_error);
    EXPECT_EQ(LuaLoader::get_LuaEnv(), nullptr);
}

TEST_F(LuaLoaderTest, APatchedOperationRunsTheScriptAndEmptyingItRestoresTheNativeBody)
{
    WriteScript("Main.lua", qel::test::JournalingMain);
    LuaLoader::StartLuaEnv();
    auto& env = *LuaLoader::get_LuaEnv();
    // While patched, the native body does not run: the first call writes "patched" and no Start.
    // Passing nil removes the patch, and the next call reaches Main:Start again.
    env.DoString("native.hotfix(native.LuaLoader, 'StartShowUI', function() journal[#journal + 1] = 'patched' end)");
    LuaLoader::StartShowUI();
    env.DoString("native.hotfix(native.LuaLoader, 'StartShowUI', nil)");
    LuaLoader::StartShowUI();
    EXPECT_EQ(Journal(), "chunk Init SetModule(0) patched Start");
}

} // namespace
