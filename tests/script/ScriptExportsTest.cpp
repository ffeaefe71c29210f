// The bus and the object sharer as scripts see them: their members under `native`, and hot
// patches that take over native calls until they are cleared.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "lua/LuaEnv.h"
#include "script/EventManager.h"
#include "script/ScriptExports.h"
#include "script/ShareObject.h"

using namespace qel;
using namespace qel::engine;

namespace {

// Checks the script side of EventManager and ShareObject: reading members through native, and
// replacing native functions with native.hotfix. A patch is installed with a class, a member name
// and a Lua function, and passing nil for the function brings the native behaviour back. The tests
// trigger patched functions from C++ or Lua and read what the patch saw from Lua globals.
class ScriptExportsTest : public qel::test::DispatchFixture {
protected:
    ScriptExportsTest() { env.Globals().Set("name", name); }

    // Built inactive so that Objects is set before the sharer registers, as a scene does.
    ShareObject& MakeSharer(GameObject& shared)
    {
        auto& holder = GameObject::Create("holder");
        holder.SetActive(false);
        auto& sharer = holder.AddComponent<ShareObject>();
        sharer.Objects = {Ref<GameObject>(shared)};
        holder.SetActive(true);
        return sharer;
    }
    // Collects the name of each object handed over for a request; an empty list means that nobody
    // answered. The callback writes to a local by reference, so this relies on Request calling it
    // before returning.
    std::vector<std::string> Received(const std::string& objectName)
    {
        std::vector<std::string> received;
        ShareObject::Request(objectName, [&](GameObject& object) { received.push_back(object.get_name()); });
        return received;
    }

    // Stands above env so that the script classes are listed before the environment is
    // constructed.
    bool listed = (ListScriptClasses(), true);
    lua::LuaEnv env;
};

TEST_F(ScriptExportsTest, ScriptsReadTheSharedObjectsAndRequestThem)
{
    auto& door = GameObject::Create(name + ".Door");
    auto& sharer = MakeSharer(door);
    env.Globals().Set("sharer", &sharer);
    // Lua counts from 1, so this is the first entry of Objects.
    EXPECT_EQ(env.DoString<std::string>("return sharer.Objects[1].name"), name + ".Door");
    env.DoString("native.ShareObject.Request(name .. '.Door', function(object) received = object end)");
    // Comparing addresses shows that the script was handed the object itself and that it comes
    // back to C++ as the same one.
    EXPECT_EQ(env.Globals().Get<GameObject*>("received"), &door);
}

TEST_F(ScriptExportsTest, APatchedArgumentFreeRaiseRunsTheScriptInsteadOfTheHandlers)
{
    auto& recorder = Make("native");
    EventManager::RegisterEvent(name, Handler(recorder, &qel::test::Recorder::Hit));
    EventManager::RegisterEvent(name, Handler(recorder, &qel::test::Recorder::HitFloat));
    // The patch stores the name it was raised with and calls no handler, so the journal stays
    // empty while patched is set.
    env.DoString("native.hotfix(native.EventManager, 'ExecuteEvent', function(raised) patched = raised end)");

    EventManager::ExecuteEvent(name);
    EXPECT_EQ(env.Globals().Get<std::string>("patched"), name);
    EXPECT_EQ(qel::test::Joined(), "");
    EventManager::ExecuteEvent(name, 0.5f); // raises with a payload carry no slot
    EXPECT_EQ(qel::test::Joined(), "native(0.5)");

    env.DoString("native.hotfix(native.EventManager, 'ExecuteEvent', nil)");
    EventManager::ExecuteEvent(name);
    // The journal was not cleared, so the entry of the float raise comes first and the one from
    // the restored raise follows.
    EXPECT_EQ(qel::test::Joined(), "native(0.5) native");
    EventManager::UnRegisterEvent(name, Handler(recorder, &qel::test::Recorder::Hit));
    EventManager::UnRegisterEvent(name, Handler(recorder, &qel::test::Recorder::HitFloat));
}

TEST_F(ScriptExportsTest, APatchedRegistrationReceivesTheScriptFunctionItself)
{
    // The patch calls the handler at once, which makes hits 1, and keeps it without registering
    // it. The raise below therefore finds nothing to run, and hits would be 2 if the native
    // registration had also happened.
    env.DoString(R"(hits = 0
        function count() hits = hits + 1 end
        native.hotfix(native.EventManager, 'RegisterEvent', function(event, handler) handler(); kept = handler end)
        native.EventManager.RegisterEvent(name, count))");
    EventManager::ExecuteEvent(name);
    EXPECT_EQ(env.DoString<int>("return hits"), 1); // called by the patch, never registered
    // rawequal compares identity without metamethods, so a wrapper around count would fail here.
    EXPECT_TRUE(env.DoString<bool>("return rawequal(kept, count)"));
}

TEST_F(ScriptExportsTest, APatchedSharerAnswersRequestsFromTheScript)
{
    auto& door = GameObject::Create(name + ".Door");
    MakeSharer(door);
    // OnEvent belongs to an instance, so the patch receives the sharer first, then the requested
    // name and the callback. It leaves the callback alone, which is why the request comes back
    // empty.
    env.DoString("native.hotfix(native.ShareObject, 'OnEvent', function(self, asked, callback) asked_for = asked end)");
    EXPECT_TRUE(Received(name + ".Door").empty());
    EXPECT_EQ(env.Globals().Get<std::string>("asked_for"), name + ".Door");

    env.DoString("native.hotfix(native.ShareObject, 'OnEvent', nil)");
    // With the patch cleared, the same sharer answers again without being set up anew.
    EXPECT_EQ(Received(name + ".Door"), std::vector<std::string>{name + ".Door"});
}

} // namespace
