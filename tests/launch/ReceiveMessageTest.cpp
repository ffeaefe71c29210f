// The receiving scene and the development-start settings on real scenes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "launch/MessageData.h"
#include "launch/ReceiveMessage.h"
#include "launch/StartParam.h"
#include "session/SessionState.h"

using namespace qel;
using namespace qel::engine;

namespace {

// Runs the receiving component and StartParam in a real Runtime, stepping it with Frame or loading
// a scene at once. The scene source returns no objects, so whatever is found after a load was
// there before it. Session state is reset before and after each test, because static values such
// as MessageData::sendData outlive a Runtime.
class LaunchScenes : public ::testing::Test {
protected:
    LaunchScenes()
    {
        Log::SetConsole(false);
        rt.Scenes().SetSceneSource([](std::string_view) { return std::vector<std::unique_ptr<GameObject>>{}; });
        SessionState::Reset();
    }
    ~LaunchScenes() override
    {
        SessionState::Reset();
        Log::SetConsole(true);
    }

    // As a member it exists before the fixture's constructor body uses it and is destroyed after
    // the destructor body has run.
    Runtime rt{{.clock = ClockMode::FixedStep}};
};

TEST_F(LaunchScenes, AMessageIsKeptAndOpensTheMainScene)
{
    auto& receiver = GameObject::Create("receiver").AddComponent<ReceiveMessage>();
    rt.Frame();
    EXPECT_FALSE(rt.QuitRequested());
    // This is no complete launch message; the receiver stores the text unread, and the new scene
    // is checked after one more frame.
    receiver.onReceiveMessage(R"({"code":"MT0001"})");
    EXPECT_EQ(MessageData::receiveData, R"({"code":"MT0001"})");
    rt.Frame();
    EXPECT_EQ(rt.Scenes().GetActiveScene().get_name(), "Start");
}

TEST_F(LaunchScenes, AStoredSessionEndQuitsWhenTheSceneStarts)
{
    // The record must be stored before the first frame, when the component starts and looks for
    // it.
    MessageData::sendData = SendData(1, "p1", std::nullopt);
    GameObject::Create("receiver").AddComponent<ReceiveMessage>();
    rt.Frame();
    EXPECT_TRUE(rt.QuitRequested());
}

TEST_F(LaunchScenes, StartParamIsFoundAndSurvivesSceneLoads)
{
    auto& holder = GameObject::Create("settings");
    auto& panel = holder.AddChild(std::make_unique<GameObject>("chooser"));
    auto& child = holder.AddChild(std::make_unique<GameObject>("params"));
    auto& params = child.AddComponent<StartParam>();
    params.ChoosePanel = Ref<GameObject>(panel);
    // The component sits on a child, so the whole tree under "settings" has to survive, including
    // the panel used below.
    rt.Scenes().LoadSceneNow("Start");
    ASSERT_EQ(StartParam::get_Instance(), &params);
    EXPECT_EQ(params.VersionNumber, "3.1");
    params.ShowChooseBranch(false);
    EXPECT_FALSE(panel.get_activeSelf());
    params.ShowChooseBranch(true);
    EXPECT_TRUE(panel.get_activeSelf());
    // Without a panel the call throws instead of doing nothing.
    params.ChoosePanel = nullptr;
    EXPECT_THROW(params.ShowChooseBranch(true), std::logic_error);
}

TEST_F(LaunchScenes, StartParamInstanceIsNoneWithoutOne)
{
    EXPECT_EQ(StartParam::get_Instance(), nullptr);
}

} // namespace
