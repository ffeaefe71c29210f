/*
 * Replaces methods of native classes with Lua functions while the program runs and checks what
 * callers then get. A patch is set for a class through native.hotfix, after which a call from C++
 * or from a script runs the Lua function instead of the native body. Clearing the patch or
 * disposing of the environment brings the native body back. Most expectations rest on a fresh
 * Counter, which holds 7 and so doubles to 14.
 */
#include <array>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>

#include "LuaFixture.h"

namespace qel::lua::test {
namespace {

using HotfixTest = LuaFixture;

TEST_F(HotfixTest, PatchedMethodReturnsTheScriptsValueUntilCleared)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    // The patch returns 7 + 100 = 107 instead of 14. It is set on the getter's name, and the
    // script property c.doubled goes through the same getter.
    env.DoString("native.hotfix(native.Counter, 'get_doubled', function(self) return self.value + 100 end)");
    EXPECT_EQ(counter.get_doubled(), 107);
    EXPECT_EQ(env.DoString<int>("return c.doubled"), 107);
    env.DoString("native.hotfix(native.Counter, 'get_doubled', nil)");
    EXPECT_EQ(counter.get_doubled(), 14);
}

TEST_F(HotfixTest, EveryOverloadGetsTheSameFunction)
{
    Counter& counter = NewCounter();
    // The table form maps method names to functions. A name does not pick an overload, so the
    // integer and the string version both return -1, and value stays 7 because neither native body
    // runs.
    env.DoString("native.hotfix(native.Counter, { Add = function(self, x) return -1 end })");
    EXPECT_EQ(counter.Add(1), -1);
    EXPECT_EQ(counter.Add("text"), -1);
    EXPECT_EQ(counter.value, 7);
}

TEST_F(HotfixTest, NameWithoutSlotZeroFails)
{
    try {
        env.DoString("native.hotfix(native.Counter, 'Nope', function() end)");
        FAIL() << "patched a missing method";
    } catch (const LuaError& e) {
        // The message has to give both the slot looked for and the method name as the script wrote
        // it, so a misspelt name can be found.
        EXPECT_NE(e.Message().find("Counter has no hot-patch slot __Hotfix0_Nope (no method 'Nope')"), std::string::npos) << e.what();
    }
    // SetActive does exist and scripts can call it, but being callable is not enough to be
    // patchable.
    EXPECT_THROW(env.DoString("native.hotfix(native.GameObject, 'SetActive', function() end)"), LuaError);
}

TEST_F(HotfixTest, PatchedConstructorSeesInitialisedFields)
{
    // Member initialisers run before the patch is called, so it reads value 7 and label "field"
    // and joins them to "7field". Only the constructor's body is replaced.
    env.DoString("native.hotfix(native.Counter, '.ctor', function(self) seen = self.value .. self.label end)");
    Counter& patched = NewCounter();
    EXPECT_EQ(env.Globals().Get<std::string>("seen"), "7field");
    EXPECT_EQ(patched.label, "field"); // the native body did not run
    // Leaving the function out clears the patch just as passing nil does.
    env.DoString("native.hotfix(native.Counter, '.ctor')");
    EXPECT_EQ(NewCounter().label, "native");
}

TEST_F(HotfixTest, PatchCallsTheBaseBehaviourThroughTheProxy)
{
    Circle& circle = engine::GameObject::Create("circle").AddComponent<Circle>();
    // The patch calls the base class's Describe, which gives "shape", and puts its own text in
    // front.
    env.DoString(R"(native.hotfix(native.Circle, 'Describe', function(self)
        return 'patched ' .. native.callbase(native.Circle, 'Describe', self) end))");
    EXPECT_EQ(circle.Describe(), "patched shape");
    EXPECT_EQ(circle.Describe(), "patched shape"); // the proxy left the patch in place
    EXPECT_THROW(env.DoString("native.callbase(native.Circle, 'Missing', nil)"), LuaError);
}

TEST_F(HotfixTest, StaticAndByReferencePatches)
{
    Counter& counter = NewCounter();
    // A static method gets no self. A by-reference parameter arrives as an argument and goes back
    // as an extra result after the return value: half comes in as 1 and leaves as 1 + 123 = 124.
    env.DoString(R"(native.hotfix(native.Counter, 'Twice', function(n) return n + 100 end)
        native.hotfix(native.Counter, 'TryHalve', function(self, half) return true, half + 123 end))");
    EXPECT_EQ(Counter::Twice(1), 101);
    int half = 1;
    EXPECT_TRUE(counter.TryHalve(half));
    EXPECT_EQ(half, 124);
}

// Expands the array into SpreadCount separate by-reference arguments, so the patch's results land
// back in the array's elements.
template <std::size_t... I>
void SpreadInto(Counter& counter, std::array<int, Counter::SpreadCount>& outs, std::index_sequence<I...>)
{
    counter.Spread(outs[I]...);
}

TEST_F(HotfixTest, APatchedMethodGivesBackMoreValuesThanTheStackGuarantees)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    // Lua promises a C function only 20 free stack slots, so passing this many values works only
    // if the bridge asks for more room in both directions.
    env.DoString(R"(native.hotfix(native.Counter, 'Spread', function(self, ...)
        local doubled = {}
        for i = 1, select('#', ...) do doubled[i] = select(i, ...) * 2 end
        return table.unpack(doubled) end))");
    std::array<int, Counter::SpreadCount> outs{};
    std::iota(outs.begin(), outs.end(), 1);
    SpreadInto(counter, outs, std::make_index_sequence<Counter::SpreadCount>{}); // native caller
    for (int i = 0; i < Counter::SpreadCount; ++i)
        EXPECT_EQ(outs[static_cast<std::size_t>(i)], 2 * (i + 1)) << "result " << i + 1;
    // A script caller gets them all as results.
    EXPECT_EQ(env.DoString<int>(R"(
        local args = {}
        for i = 1, 60 do args[i] = i end
        local results = { c:Spread(table.unpack(args)) }
        local sum = 0
        for _, v in ipairs(results) do sum = sum + v end
        return #results * 10000 + sum)"),
              60 * 10000 + 60 * 61);
}

TEST_F(HotfixTest, PatchingOpensNonPublicMembers)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    // The member is refused at first. Patching any method of the class opens its non-public
    // members to scripts, even those unrelated to the patch: 42 + 84.
    EXPECT_THROW(env.DoString("return c.secret"), LuaError);
    env.DoString("native.hotfix(native.Counter, 'set_step', function(self, s) end)");
    EXPECT_EQ(env.DoString<int>("return c.secret + c:Secret()"), 42 + 84);
    // The patch has an empty body, so the step keeps its value of 1.
    counter.set_step(9);
    EXPECT_EQ(counter.get_step(), 1);
}

TEST_F(HotfixTest, ScriptErrorsInPatchesReachTheNativeCaller)
{
    Counter& counter = NewCounter();
    env.DoString("native.hotfix(native.Counter, 'get_doubled', function() error('patch failed') end)");
    try {
        (void)counter.get_doubled();
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_NE(e.Message().find("patch failed"), std::string::npos) << e.what();
    }
}

TEST_F(HotfixTest, DisposalEmptiesTheSlots)
{
    Counter& counter = NewCounter();
    env.DoString("native.hotfix(native.Counter, 'get_doubled', function() return 0 end)");
    EXPECT_EQ(counter.get_doubled(), 0);
    // Afterwards the native body has to answer again, since a slot still holding the function
    // would call into a closed environment.
    env.Dispose();
    EXPECT_EQ(counter.get_doubled(), 14);
}

} // namespace
} // namespace qel::lua::test
