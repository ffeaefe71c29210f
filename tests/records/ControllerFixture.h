// A main scene with a session controller, its three request components, a warning canvas and a
// download canvas, in a fixed-step runtime with a data folder of its own; the receiving scene
// to end in; the platform stand-in; and the hand-off seams and the session-end output captured.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../engine/web/FramePump.h"
#include "PlatformStandIn.h"
#include "RecordsFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "launch/MessageData.h"
#include "launch/ReceiveMessage.h"
#include "launch/SessionEnd.h"
#include "launch/StartParam.h"
#include "records/HttpController.h"
#include "records/SessionHandOff.h"
#include "session/SessionState.h"

namespace qel::testing {

class ControllerFixture : public ::testing::Test {
protected:
    ControllerFixture()
    {
        // Console output stays off unless QEL_TEST_LOG exists in the environment, whatever its
        // value; the destructor turns it on again unconditionally.
        engine::Log::SetConsole(std::getenv("QEL_TEST_LOG") != nullptr);
        std::filesystem::remove_all(dataDir);
        SessionState::Reset();
        SessionEnd::output = [this](std::string_view line) { endLines.emplace_back(line); };
        SessionHandOff::LoadCase = [this](const std::string& branch) { loadedCases.push_back(branch); };
        SessionHandOff::SetModule = [this](std::int32_t module) { modules.push_back(module); };
        // Returns an already completed task, so code awaiting the release has nothing to wait for;
        // only the count is kept.
        SessionHandOff::Release = [this] {
            ++releases;
            return engine::Task<void>::CompletedTask();
        };
        runtime.Scenes().SetSceneSource(ReceivingSceneOnly);
    }
    // The one scene these tests load: "ReceiveMessage" with its receiving component.
    static std::vector<std::unique_ptr<engine::GameObject>> ReceivingSceneOnly(std::string_view name)
    {
        // A request for another scene throws, so a wrong scene name cannot pass as an empty scene.
        // Being static, the function also serves tests that build a second runtime.
        if (name != "ReceiveMessage")
            throw std::runtime_error("no scene " + std::string(name));
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        roots.push_back(std::make_unique<engine::GameObject>("ReceiveMessage"));
        roots.back()->AddComponent<ReceiveMessage>();
        return roots;
    }
    ~ControllerFixture() override
    {
        SessionState::Reset();
        std::filesystem::remove_all(dataDir);
        engine::Log::SetConsole(true);
    }

    static std::string LaunchMessageFor(const std::string& apiUrl, int module = 1, int type = 2)
    {
        return nlohmann::ordered_json{{"code", "MT0002"}, {"apiUrl", apiUrl}, {"key", TestKey}, {"token", TestToken},
                                      {"id", "31"}, {"module", module}, {"type", type},
                                      {"animationModelUrl", "http://cdn.test/content/MT0002"},
                                      {"institutionNo", TestInstitution}}
            .dump();
    }

    static engine::Text& Label(engine::GameObject& parent, const std::string& name)
    {
        auto child = std::make_unique<engine::GameObject>(name);
        child->AddComponent<engine::RectTransform>();
        return parent.AddChild(std::move(child)).AddComponent<engine::Text>();
    }

    // Deactivates the object before the component is added, so the component never sits on an
    // active object during setup.
    template <class T>
    T& Request(engine::GameObject& parent, const std::string& name)
    {
        auto child = std::make_unique<engine::GameObject>(name);
        child->SetActive(false);
        return parent.AddChild(std::move(child)).template AddComponent<T>();
    }

    // The main scene; Start of the controller (Initialize) runs in the next frame.
    template <class Controller = HttpController>
    Controller& BuildMainScene(int quitTime = 2)
    {
        // Every call builds a new scene and repoints startParam and warning to it, so a test
        // looping over several runtimes reads the latest canvas.
        auto& start = engine::GameObject::Create("StartParam");
        startParam = &start.AddComponent<StartParam>();
        auto& root = engine::GameObject::Create("Controller");
        // The lambda returns the raw pointer because the unique_ptr is moved into root, which owns
        // the canvas from then on.
        auto& warningObject = *[&] {
            auto child = std::make_unique<engine::GameObject>("WarningCanvas");
            child->SetActive(false);
            child->AddComponent<engine::RectTransform>();
            return &root.AddChild(std::move(child));
        }();
        warning = &warningObject.template AddComponent<WarningCanvas>();
        warning->txt_Info = Label(warningObject, "Info");
        warning->txt_Time = Label(warningObject, "Time");
        warning->quitTime = quitTime;
        Controller& controller = root.template AddComponent<Controller>();
        controller.getRequest = Request<GetRecord>(root, "Get");
        controller.postRequest = Request<PostRecord>(root, "Post");
        controller.putRequest = Request<PutRecord>(root, "Put");
        controller.WarningCanvas = *warning;
        return controller;
    }

    // Drives the fixture's own runtime only; a test with a local runtime must call
    // engine::testing::PumpUntil on that one.
    void PumpUntil(const std::function<bool()>& done, double seconds = 15)
    {
        engine::testing::PumpUntil(runtime, done, seconds);
    }
    void PumpUntilQuit() { PumpUntil([this] { return runtime.QuitRequested(); }); }

    nlohmann::ordered_json OnlyEndRecord() const
    {
        // EXPECT rather than ASSERT, which cannot be used in a function returning a value. The
        // test therefore runs on: with no line the result is null JSON, with two it is the first.
        EXPECT_EQ(endLines.size(), 1u);
        return endLines.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(endLines.front());
    }

    // The process id keeps test processes running at once apart, while tests within one process
    // share the path. Declared before runtime, whose initializer reads it.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("qel-controller-" + std::to_string(::getpid()));
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep, .dataDir = dataDir}};
    PlatformStandIn platform{TestToken, TestKey, TestInstitution};
    // Null until BuildMainScene has run, as is warning.
    StartParam* startParam = nullptr;
    WarningCanvas* warning = nullptr;
    std::vector<std::string> endLines;
    std::vector<std::string> loadedCases;
    std::vector<std::int32_t> modules;
    int releases = 0;
};

} // namespace qel::testing
