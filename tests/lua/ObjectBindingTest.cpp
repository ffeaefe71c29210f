/*
 * Checks how engine objects and plain values look to scripts. Native pointers are set as Lua
 * globals, scripts read, write and call through them, and the results are compared on the native
 * side. An object keeps one Lua value however it is reached, and that value outlasts the object:
 * once the object is destroyed it counts as null, and using it raises an error naming the class
 * and member.
 */
#include <string>
#include <tuple>

#include "LuaFixture.h"
#include "engine/Transform.h"

namespace qel::lua::test {
namespace {

using ObjectBindingTest = LuaFixture;

TEST_F(ObjectBindingTest, TheSameObjectIsTheSameLuaValue)
{
    engine::GameObject& go = engine::GameObject::Create("one");
    SetGlobal("a", &go);
    SetGlobal("b", &go);
    SetGlobal("t", &go.get_transform());
    // rawequal ignores metamethods, so this holds only if both globals and the gameObject property
    // give the very same Lua value. Scripts that use objects as table keys depend on that.
    EXPECT_TRUE(env.DoString<bool>("return rawequal(a, b) and rawequal(t.gameObject, a)"));
}

TEST_F(ObjectBindingTest, DestroyedObjectsAreNullAndRaiseNamedErrors)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    SetGlobal("go", &counter.get_gameObject());
    EXPECT_FALSE(env.DoString<bool>("return native.IsNull(c)"));
    // Destroying the game object takes its components along, so c is null as well as go.
    engine::Object::DestroyImmediate(&counter.get_gameObject());
    EXPECT_TRUE(env.DoString<bool>("return native.IsNull(c) and native.IsNull(go) and native.IsNull(nil)"));
    // Reads, calls and writes each have to name the member. A property of GameObject appears under
    // its getter, get_name.
    const std::tuple<const char*, const char*> cases[] = {
        {"return c.value", "Counter.value: the Counter has been destroyed"},
        {"return c:Add(1)", "Counter.Add: the Counter has been destroyed"},
        {"c.label = 'x'", "Counter.label: the Counter has been destroyed"},
        {"return go.name", "GameObject.get_name: the GameObject has been destroyed"},
        {"go:SetActive(false)", "GameObject.SetActive: the GameObject has been destroyed"},
    };
    for (auto [code, expected] : cases) {
        // Wrapping the code in a function lets pcall return the error as values, and works for
        // statements as well as for returns.
        auto [ok, message] = env.DoString<std::tuple<bool, std::string>>(std::string("return pcall(function() ") + code + " end)");
        EXPECT_FALSE(ok) << code;
        EXPECT_NE(message.find(expected), std::string::npos) << code << ": " << message;
    }
}

TEST_F(ObjectBindingTest, FieldsPropertiesMethodsAndStatics)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    env.DoString("c.value = 10; c.label = 'set'; c.step = 3");
    EXPECT_EQ(counter.value, 10);
    EXPECT_EQ(counter.label, "set");
    EXPECT_EQ(counter.get_step(), 3);
    // The calls build on each other: 10 doubled is 20, adding 2 makes 12, 'abc' adds 3 for 15, and
    // the last Add makes 16. Changing their order changes the numbers.
    EXPECT_EQ(env.DoString<int>("return c.doubled"), 20);
    EXPECT_EQ(env.DoString<int>("return c:Add(2)"), 12);
    EXPECT_EQ(env.DoString<int>("return c:Add('abc')"), 15);
    EXPECT_EQ(env.DoString<int>("return native.Counter.Twice(4)"), 8);
    // The same method called through the class, with the object passed as self.
    EXPECT_EQ(env.DoString<int>("return native.Counter.Add(c, 1)"), 16);
    // A boolean fits neither the integer nor the string overload, and is not converted to make it
    // fit.
    EXPECT_THROW(env.DoString("c:Add(true)"), LuaError);
    EXPECT_THROW(env.DoString("return c.nothing"), LuaError);
    counter.value = 8;
    // The by-reference parameter still needs an argument, here 0, and comes back as a second
    // result: 8 / 2 = 4.
    auto [halved, half] = env.DoString<std::tuple<bool, int>>("return c:TryHalve(0)");
    EXPECT_TRUE(halved);
    EXPECT_EQ(half, 4);
}

TEST_F(ObjectBindingTest, InheritedMembersValuesAndEnums)
{
    Counter& counter = NewCounter("holder");
    SetGlobal("c", &counter);
    // The multiplication gives a new vector, (2, 4, 6), which is then assigned as a whole.
    env.DoString("c.gameObject.name = 'renamed'; c.transform.localPosition = native.Vector3(1, 2, 3) * 2");
    EXPECT_EQ(counter.get_gameObject().get_name(), "renamed");
    EXPECT_EQ(counter.get_transform().localPosition, engine::Vector3(2, 4, 6));
    EXPECT_EQ(env.DoString<float>("return c.transform.localPosition.z"), 6.0f);
    EXPECT_TRUE(env.DoString<bool>("return native.Vector2(1, 2) + native.Vector2(1, 1) == native.Vector2(2, 3)"));
    EXPECT_EQ(env.DoString<float>("return native.Color(1, 0, 0).a"), 1.0f);
    EXPECT_EQ(env.DoString<int>("return native.RectTransform.Axis.Vertical"), 1);
    EXPECT_EQ(env.DoString<std::string>("return math.type(native.Time.frameCount)"), "integer");
    // Calling the class creates an object, as a constructor would.
    EXPECT_EQ(env.DoString<std::string>("return native.GameObject('made').name"), "made");
    // A search without a match gives nil, so scripts can compare the result directly.
    EXPECT_EQ(env.DoString<std::string>("return c.transform:Find('nothing') == nil and 'none' or 'some'"), "none");
}

TEST_F(ObjectBindingTest, NativeCallablesAndScriptCallbacks)
{
    Counter& counter = NewCounter();
    SetGlobal("c", &counter);
    std::function<int(int)> triple = [](int v) { return v * 3; };
    SetGlobal("triple", triple);
    EXPECT_EQ(env.DoString<int>("return triple(5)"), 15);
    // The native function goes into Lua and back out as the parameter of Apply, which calls it
    // with the counter's value: 7 * 3 = 21.
    EXPECT_EQ(env.DoString<int>("return c:Apply(triple)"), 21);
    // The script function becomes an ordinary std::function that native code can keep and call.
    auto fromScript = env.DoString<std::function<int(int)>>("return function(v) return v + 1 end");
    EXPECT_EQ(fromScript(1), 2);
}

} // namespace
} // namespace qel::lua::test
