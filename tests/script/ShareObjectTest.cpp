// ShareObject hands its named objects to requesters over the bus while it exists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "script/EventManager.h"
#include "script/ShareObject.h"
#include "EventTestSupport.h"

using namespace qel;
using namespace qel::engine;

namespace {

// Checks requests by name that travel over the event bus to a ShareObject, which passes the
// matching scene object to the requester's callback. The tests vary what happens between
// registration and request: null entries, a renamed object, and objects destroyed before their
// sharer.
class ShareObjectTest : public ::testing::Test {
protected:
    // Builds the sharer inactive so that Objects is set before it is created, as a scene does.
    ShareObject& MakeSharer(std::vector<Ref<GameObject>> objects)
    {
        auto& holder = GameObject::Create("holder");
        holder.SetActive(false);
        auto& sharer = holder.AddComponent<ShareObject>();
        sharer.Objects = std::move(objects);
        holder.SetActive(true);
        return sharer;
    }

    // Records paths, not names; the shared objects have no parent, so both read the same here. The
    // local list is filled by reference, so the callback has to run before Request returns.
    std::vector<std::string> Received(std::string_view name)
    {
        std::vector<std::string> received;
        ShareObject::Request(name, [&](GameObject& object) { received.push_back(object.GetPath()); });
        return received;
    }

    // Declared first, so the runtime is constructed before the camera and door are created.
    Runtime rt{{.clock = ClockMode::FixedStep}};
    const std::string prefix = qel::test::UniqueName(".");
    GameObject& camera = GameObject::Create(prefix + "Camera");
    GameObject& door = GameObject::Create(prefix + "Door");
};

TEST_F(ShareObjectTest, RequestersReceiveTheNamedObject)
{
    // The null entry comes first on purpose: the sharer has to pass over it and still offer the
    // two after it.
    MakeSharer({nullptr, Ref<GameObject>(camera), Ref<GameObject>(door)});
    EXPECT_EQ(Received(prefix + "Camera"), std::vector<std::string>{prefix + "Camera"});
    EXPECT_EQ(Received(prefix + "Door"), std::vector<std::string>{prefix + "Door"});
    EXPECT_TRUE(Received(prefix + "Window").empty());
    // The name has a match, so this request reaches a sharer with no callback to call.
    EXPECT_NO_THROW(ShareObject::Request(prefix + "Door", nullptr));
}

TEST_F(ShareObjectTest, AnEventWhoseNameNoLongerMatchesFindsNothing)
{
    auto& sharer = MakeSharer({Ref<GameObject>(camera)});
    camera.set_name(prefix + "Renamed");
    EXPECT_TRUE(Received(prefix + "Camera").empty());
    std::vector<std::string> direct;
    // Calls the handler directly, without the bus. It finds the camera by its new name, so the
    // comparison uses the object's current name and not the one it had when the sharer was set up.
    sharer.OnEvent(prefix + "Renamed", [&](GameObject& o) { direct.push_back(o.get_name()); });
    EXPECT_EQ(direct, std::vector<std::string>{prefix + "Renamed"});
}

TEST_F(ShareObjectTest, ADestroyedSharerLeavesNoHandlerEvenIfItsEntriesWentFirst)
{
    auto& sharer = MakeSharer({Ref<GameObject>(camera)});
    // The order matters: once the camera is gone, the sharer can't ask it for the name to
    // unregister.
    Object::DestroyImmediate(&camera);
    Object::DestroyImmediate(&sharer.get_gameObject());
    EXPECT_NO_THROW(EXPECT_TRUE(Received(prefix + "Camera").empty()));
}

} // namespace
