/*
 * Drives a Lua environment from native code: running chunks, converting values, holding tables and
 * functions, loading modules, and shutting down. DoString compiles and runs a text and converts
 * its results to the requested C++ type; a tuple takes several results in order. Script failures
 * arrive as LuaError and results of the wrong type as LuaConversionError. Several tests compare
 * lua_gettop before and after a failure, because values left on the stack would pile up with each
 * failed call.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include "LuaFixture.h"
#include "engine/Log.h"

namespace qel::lua::test {
namespace {

using LuaEnvTest = LuaFixture;

TEST_F(LuaEnvTest, IntegersAndFloatsStayApart)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    auto [intType, floatType, ratioType, timesType] = env.DoString<std::tuple<std::string, std::string, std::string, std::string>>(
        "return math.type(c.value), math.type(c:Ratio()), math.type(c:Ratio()), math.type(c:Times(2))");
    EXPECT_EQ(intType, "integer");
    EXPECT_EQ(floatType, "float");
    EXPECT_EQ(timesType, "float"); // 14.0 from a double stays a float
    // A float with an exact integer value is accepted by an integer field, so 2.0 becomes 2. 2.5
    // would lose its fraction and raises instead.
    EXPECT_EQ(env.DoString<int>("c.value = 2.0; return c.value"), 2);
    EXPECT_THROW(env.DoString("c.value = 2.5"), LuaError);
    EXPECT_THROW(env.DoString<int>("return 1.5"), LuaConversionError);
    // The other direction is allowed: an integer result widens to double.
    EXPECT_EQ(env.DoString<double>("return 3"), 3.0);
}

TEST_F(LuaEnvTest, CustomLoaderServesRequire)
{
    // A loader gets the name exactly as passed to require, here with its ending, and returns the
    // source text. Returning nothing means the module is not its own, and require then fails with
    // a message that counts the loaders from 1.
    env.AddLoader([](std::string_view name) -> std::optional<std::string> {
        if (name == "Greeting.lua")
            return std::string("return { text = 'hello' }");
        return std::nullopt;
    });
    EXPECT_EQ(env.DoString<std::string>("return require('Greeting.lua').text"), "hello");
    try {
        env.DoString("require('Missing.lua')");
        FAIL() << "a missing module loaded";
    } catch (const LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("no module 'Missing.lua' in content loader 1"), std::string::npos) << e.what();
    }
}

TEST_F(LuaEnvTest, ModulesAreNeverSearchedForOnTheInterpretersPaths)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qel-lua-path-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Local.lua") << "return 'from a local file'";
    // The file exists and the path pattern leads straight to it, so require can only fail because
    // package.path is not consulted.
    env.DoString("package.path = '" + (folder / "?.lua").string() + "'");
    EXPECT_THROW(env.DoString("require('Local')"), LuaError);
    std::filesystem::remove_all(folder);
}

TEST_F(LuaEnvTest, PrintGoesToTheLogNotToStandardOutput)
{
    std::vector<std::string> lines;
    engine::ScopedLogListener listener([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    ::testing::internal::CaptureStdout();
    env.DoString("print('step', 2, nil, true)");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // One print call makes one log entry: arguments are joined by tabs, nil and booleans are
    // spelled out, and there is no line break at the end.
    EXPECT_EQ(lines, std::vector<std::string>{"step\t2\tnil\ttrue"});
}

TEST_F(LuaEnvTest, TableReadsHonourMetatablesAndNameBadFields)
{
    // plain and count are stored in the table, so __index is not asked for them. other is absent
    // and gets its value from the function: "other!".
    auto table = env.DoString<LuaTable>(
        "return setmetatable({ plain = 'p', count = 'x' }, { __index = function(_, k) return k .. '!' end })");
    EXPECT_EQ(table.Get<std::string>("plain"), "p");
    EXPECT_EQ(table.Get<std::string>("other"), "other!");
    try {
        table.Get<int>("count");
        FAIL() << "a string read as an integer";
    } catch (const LuaConversionError& e) {
        // The text names the field and the range of the requested type, so bad data can be traced
        // to its key.
        EXPECT_STREQ(e.what(), "field 'count': expected an integer from -2147483648 to 2147483647, got a string");
    }
    auto plain = env.DoString<LuaTable>("return { n = 4 }");
    EXPECT_EQ(plain.Get<int>("n"), 4);
    // Asking for an optional turns an absent field into an empty value instead of an error.
    EXPECT_EQ(plain.Get<std::optional<int>>("absent"), std::nullopt);
    plain.Set("n", 5);
    EXPECT_EQ(plain.Get<int>("n"), 5);
    // A table without a metatable: a numeric text is still not an integer.
    auto texts = env.DoString<LuaTable>("return { s = '42' }");
    EXPECT_THROW(texts.Get<int>("s"), LuaConversionError);
    // A raising __index is caught as a LuaError and leaves the stack as it was.
    auto raising = env.DoString<LuaTable>("return setmetatable({ here = 1 }, { __index = function() error('no') end })");
    const int top = lua_gettop(env.State());
    // The key is present, so the raising __index is not reached; only the absent key below
    // triggers it.
    EXPECT_EQ(raising.Get<int>("here"), 1);
    EXPECT_THROW(raising.Get<int>("missing"), LuaError);
    EXPECT_EQ(lua_gettop(env.State()), top);
}

TEST_F(LuaEnvTest, FunctionsTakeNativeArgumentsAndGiveResults)
{
    auto f = env.DoString<LuaFunction>("return function(a, b) return a + b, a .. '/' .. b end");
    auto [sum, text] = f.Call<std::tuple<int, std::string>>(2, 3);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(text, "2/3");
    auto main = env.DoString<LuaTable>("return { base = 10, Add = function(self, n) return self.base + n end }");
    // CallMethod passes the table itself as self, so 10 + 5 = 15.
    EXPECT_EQ(main.CallMethod<int>("Add", 5), 15);
}

TEST_F(LuaEnvTest, ACallThatFailsLeavesTheStackAsItWas)
{
    auto raise = env.DoString<LuaFunction>("return function(a, b) error('bad ' .. a .. b) end");
    auto text = env.DoString<LuaFunction>("return function() return 'not a number' end");
    // Taken after both functions were fetched, so only the calls below can change it.
    const int top = lua_gettop(env.State());
    try {
        raise.Call<int>(1, "x");
        // ADD_FAILURE does not leave the test, so the stack is still checked when no error came.
        ADD_FAILURE() << "the script's error did not reach native code";
    } catch (const LuaError& e) {
        // "bad 1x" is built from both arguments, so it also shows that they arrived in order.
        EXPECT_NE(std::string(e.what()).find("bad 1x"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("stack traceback:"), std::string::npos) << e.what();
    }
    EXPECT_EQ(lua_gettop(env.State()), top);
    // Here the call itself succeeds and only the conversion of its result fails, so the result has
    // to be removed from the stack on that path too.
    EXPECT_THROW(text.Call<long long>(), LuaConversionError);
    EXPECT_EQ(lua_gettop(env.State()), top);
    // The function returns a single value: the string fits the first element, then the integer has
    // nothing to read. This covers a failure halfway through the results.
    EXPECT_THROW((text.Call<std::tuple<std::string, int>>()), LuaConversionError);
    EXPECT_EQ(lua_gettop(env.State()), top);
    // Without a result type the returned string is dropped.
    text.Call();
    EXPECT_EQ(lua_gettop(env.State()), top);
}

template <std::size_t... I>
long long CallWithPositions(const LuaFunction& f, std::index_sequence<I...>)
{
    // The index sequence counts from 0, so the arguments are 1, 2, ... up to its length.
    return f.Call<long long>(static_cast<long long>(I + 1)...);
}

TEST_F(LuaEnvTest, AFunctionTakesMoreArgumentsThanTheStackGuarantees)
{
    auto count = env.DoString<LuaFunction>(R"(return function(...)
        local sum = 0
        for i = 1, select('#', ...) do sum = sum + select(i, ...) end
        return select('#', ...) * 10000 + sum end)");
    // 60 arguments are far more than the 20 free slots Lua promises. The sum 1 + ... + 60 is 1830,
    // so the expected number is 601830.
    EXPECT_EQ(CallWithPositions(count, std::make_index_sequence<60>{}), 60 * 10000 + 60 * 61 / 2);
}

TEST_F(LuaEnvTest, AReferenceReachesCoroutinesOfItsEnvironmentButNoOtherEnvironment)
{
    auto add = env.DoString<LuaFunction>("return function(a, b) return a + b end");
    // The function is handed into a coroutine and called there. A coroutine has its own stack but
    // belongs to the same Lua state, so the reference stays usable: 2 + 3 = 5.
    auto apply = env.DoString<LuaFunction>(
        "return function(f) return coroutine.wrap(function(g) coroutine.yield(g(2, 3)) end)(f) end");
    EXPECT_EQ(apply.Call<int>(add), 5);

    // A second environment is a separate Lua state, in which a reference from the first has no
    // meaning. The call has to be refused, and both stacks must stay level.
    LuaEnv other;
    auto call = other.DoString<LuaFunction>("return function(f) return f(2, 3) end");
    const int before = lua_gettop(env.State()), otherBefore = lua_gettop(other.State());
    try {
        (void)call.Call<int>(add);
        ADD_FAILURE() << "a function of another environment was called";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("another Lua environment"), std::string::npos) << e.what();
    }
    EXPECT_EQ(lua_gettop(env.State()), before);
    EXPECT_EQ(lua_gettop(other.State()), otherBefore);
    // After the refusal the other environment still works with a function of its own: 2 * 3 = 6.
    EXPECT_EQ(call.Call<int>(other.DoString<LuaFunction>("return function(a, b) return a * b end")), 6);
}

TEST_F(LuaEnvTest, ReferencesAreHarmlessAfterDisposal)
{
    auto f = env.DoString<LuaFunction>("return function() return 1 end");
    auto t = env.NewTable();
    LuaFunction released = env.DoString<LuaFunction>("return print");
    released.Release();
    env.Tick();
    EXPECT_FALSE(released.IsValid());
    // f and t outlive the environment. Calling f then raises an error, while releasing either does
    // nothing harmful, and a second Dispose is allowed.
    env.Dispose();
    EXPECT_FALSE(f.IsValid());
    EXPECT_THROW(f.Call<int>(), LuaError);
    f.Release();
    t.Release();
    env.Dispose();
}

TEST_F(LuaEnvTest, BeforeDisposeCallbacksStillReachTheEnvironment)
{
    auto f = env.DoString<LuaFunction>("return function() return 'alive' end");
    std::string seen;
    // The callback runs while the environment can still execute code, which makes it the place to
    // make last calls and release references. f and seen are captured by reference and outlive
    // Dispose.
    env.OnBeforeDispose([&] {
        seen = f.Call<std::string>();
        f.Release();
    });
    env.Dispose();
    EXPECT_EQ(seen, "alive");
    EXPECT_TRUE(env.IsDisposed());
}

TEST_F(LuaEnvTest, ScriptErrorsReachNativeCodeWithTraceback)
{
    try {
        env.DoString("local function inner() error('boom') end\ninner()", "script");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_EQ(e.Message(), "[string \"script\"]:1: boom");
        EXPECT_NE(std::string(e.what()).find("stack traceback:"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("inner"), std::string::npos);
    }
    EXPECT_THROW(env.DoString("this is not lua"), LuaError);
}

TEST_F(LuaEnvTest, NativeExceptionsBecomeLuaErrorsAfterDestructorsRan)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    // The counter is static and keeps running across tests, so only the difference counts.
    const int before = Tracked::destroyed;
    // Lua built as C raises errors with a jump that skips C++ destructors. The exception therefore
    // has to unwind the native frame first and become a Lua error afterwards, which pcall then
    // catches.
    auto [ok, message] = env.DoString<std::tuple<bool, std::string>>("return pcall(function() c:Fail() end)");
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find("native failure"), std::string::npos) << message;
    EXPECT_EQ(Tracked::destroyed, before + 1);
}

TEST_F(LuaEnvTest, ScriptErrorInsideANativeCallUnwindsNativeFramesFirst)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    const int before = Tracked::destroyed;
    // The error starts in a script function that Apply calls with the counter's value 7, so it
    // passes through a native frame between two script levels. That frame's object has to be
    // destroyed before pcall sees the error.
    auto [ok, message] = env.DoString<std::tuple<bool, std::string>>(
        "return pcall(function() return c:Apply(function(v) error('from script ' .. v) end) end)");
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find("from script 7"), std::string::npos) << message;
    EXPECT_EQ(Tracked::destroyed, before + 1);
    // Apply still works after the failure: 7 * 3 = 21.
    EXPECT_EQ(env.DoString<int>("return c:Apply(function(v) return v * 3 end)"), 21);
}

} // namespace
} // namespace qel::lua::test
