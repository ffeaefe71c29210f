// Scripts on the event bus: argument-free events registered, unregistered and raised by name or
// under a scene object, with the script function as the handler and its identity.
#include <string>

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "lua/LuaEnv.h"
#include "script/EventManager.h"
#include "script/ScriptExports.h"

using namespace qel;
using namespace qel::engine;

namespace {

// Runs Lua snippets against native.EventManager and raises the same events from C++, to show that
// both sides share one bus. The script function count adds one to the global hits, and Hits reads
// that number back after each raise. Expected values are running totals within a test, since hits
// is set to zero only when the fixture is built.
class ScriptEventTest : public qel::test::DispatchFixture {
protected:
    ScriptEventTest()
    {
        // Gives scripts the event name as a global, so that a snippet and a C++ call in the same
        // test address the same event.
        env.Globals().Set("name", name);
        env.DoString("hits = 0; function count() hits = hits + 1 end");
    }
    int Hits() { return env.DoString<int>("return hits"); }

    // Hides the name inherited from the base fixture; the script global and the tests' C++ calls
    // both use this one.
    const std::string name = qel::test::UniqueName();
    // The comma expression runs ListScriptClasses during member initialisation and then yields
    // true. Members are initialised in declaration order, so this has to stay above env for the
    // listing to come first.
    bool listed = (ListScriptClasses(), true);
    lua::LuaEnv env;
};

TEST_F(ScriptEventTest, TheSameFunctionIsTheSameHandler)
{
    env.DoString("native.EventManager.RegisterEvent(name, count); native.EventManager.RegisterEvent(name, count)");
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Hits(), 2); // like any handler registered twice, it is there twice

    env.DoString("native.EventManager.UnRegisterEvent(name, count)");
    // One of the two registrations is left, so the total goes from 2 to 3.
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Hits(), 3);

    // A function with the same body is another handler.
    env.DoString("native.EventManager.UnRegisterEvent(name, function() hits = hits + 1 end)");
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Hits(), 4);

    env.DoString("native.EventManager.UnRegisterEvent(name, count)");
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Hits(), 4);
}

TEST_F(ScriptEventTest, ScriptsRaiseToNativeHandlersOfNoArguments)
{
    auto& native = Make("native");
    EventManager::RegisterEvent(name, Handler(native, &qel::test::Recorder::Hit));
    // Same name but another shape: the script raises without arguments, so this handler stays
    // silent and the journal holds one "native".
    EventManager::RegisterEvent(name, Handler(native, &qel::test::Recorder::HitText));
    env.DoString("native.EventManager.ExecuteEvent(name)");
    EXPECT_EQ(qel::test::Joined(), "native");
    EventManager::UnRegisterEvent(name, Handler(native, &qel::test::Recorder::Hit));
    EventManager::UnRegisterEvent(name, Handler(native, &qel::test::Recorder::HitText));
}

TEST_F(ScriptEventTest, ObjectEventsAndNameEventsStayApart)
{
    auto& target = GameObject::Create("target");
    env.Globals().Set("target", &target);
    env.DoString("native.EventManager.RegisterEvent(target, name, count)");
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(Hits(), 0);
    // The object as first argument selects the object's own list; the raise by bare name above
    // left hits at 0.
    env.DoString("native.EventManager.ExecuteEvent(target, name)");
    EXPECT_EQ(Hits(), 1);
    env.DoString("native.EventManager.UnRegisterEvent(target, name, count)");
    EventManager::ExecuteEvent(target, name);
    EXPECT_EQ(Hits(), 1);
}

TEST_F(ScriptEventTest, AScriptHandlersErrorReachesTheRaiser)
{
    env.DoString("native.EventManager.RegisterEvent(name, function() error('handler failed') end)");
    // Registered after the failing function, so hits would become 1 if the raise went on past the
    // error.
    env.DoString("native.EventManager.RegisterEvent(name, count)");
    try {
        EventManager::ExecuteEvent(name);
        FAIL() << "the error was lost";
    } catch (const lua::LuaError& e) {
        // Searched for instead of compared, because Lua's error puts the script position in front
        // of a string message.
        EXPECT_NE(e.Message().find("handler failed"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(Hits(), 0);
}

TEST_F(ScriptEventTest, AHandlerOfADisposedEnvironmentDoesNothing)
{
    env.DoString("native.EventManager.RegisterEvent(name, count)");
    // The handler is not unregistered first, so the raise below meets a script function whose
    // environment is gone.
    env.Dispose();
    EXPECT_NO_THROW(EventManager::ExecuteEvent(name));
}

} // namespace
