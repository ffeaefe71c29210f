// Two whole sessions in one process with the player's own scenes and components, each with a
// platform stand-in and a launch message of its own. The first runs in host mode from a content
// server, with content whose scripts leave a global, an event handler and a hot patch behind; the
// second, after the reset, runs the sample shipped in the built-in folder offline and must find
// nothing of the first.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../assets/NginxServer.h"
#include "../engine/web/FramePump.h"
#include "../records/PlatformStandIn.h"
#include "../records/RecordsFixture.h"
#include "assets/PackagePlan.h"
#include "assets/PackageWriter.h"
#include "content/ContentScrambler.h"
#include "content/ResourcesManager.h"
#include "engine/BuiltinAssets.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "launch/ReceiveMessage.h"
#include "launch/SessionEnd.h"
#include "launch/StartParam.h"
#include "lua/LuaEnv.h"
#include "records/SessionHandOff.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"
#include "session/PlayerTypes.h"
#include "session/SessionState.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// The first session's entry script: it leaves what content scripts leave, then ends normally.
constexpr const char* LeavingMain = R"(
Main = {}
function Main:Init(args) end
function Main:SetModule(value) end
function Main:StartHotRenewal(callback) callback() end
function Main:Start()
    leftOver = 'first session'
    native.EventManager.RegisterEvent('CaseStep', function() print('first session: CaseStep') end)
    native.hotfix(native.ResourcesManager, 'ShortName', function(location) return 'first session' end)
    print('first session: Start')
    native.EventManager.ExecuteEvent('OnNormalQuit')
end
)";

// One session of the player: the built-in scenes, a fresh runtime and platform stand-in, the
// session-end line and the log, whose lines may also be looked at as they come.
class PlayerSession {
public:
    PlayerSession(const fs::path& builtin, const fs::path& dataDir)
        : runtime{{.clock = engine::ClockMode::FixedStep, .dataDir = dataDir, .builtinDir = builtin}}
    {
        runtime.Scenes().SetSceneSource(engine::BuiltinSceneSource(builtin));
        SessionEnd::output = [this](std::string_view line) { endLines.emplace_back(line); };
        SessionHandOff::ConnectPlayer();
    }

    std::string Message(const std::string& id, int module, int type, const std::string& contentUrl) const
    {
        return nlohmann::json{{"code", "MT0001"}, {"apiUrl", platform.Url()}, {"key", testing::TestKey},
                              {"token", testing::TestToken}, {"id", id}, {"module", module}, {"type", type},
                              {"animationModelUrl", contentUrl + "/MT0001"}, {"institutionNo", testing::TestInstitution}}
            .dump();
    }

    void Deliver(const std::string& message)
    {
        runtime.Scenes().LoadSceneNow("ReceiveMessage");
        runtime.Frame();
        runtime.Scenes().FindObjectOfType<ReceiveMessage>()->onReceiveMessage(message);
    }
    void PumpUntilQuit()
    {
        engine::testing::PumpUntil(runtime, [this] { return runtime.QuitRequested(); }, 30);
    }
    bool Logged(const std::string& prefix) const
    {
        return std::ranges::any_of(log, [&](const std::string& line) { return line.starts_with(prefix); });
    }

    engine::Runtime runtime;
    testing::PlatformStandIn platform{testing::TestToken, testing::TestKey, testing::TestInstitution};
    std::vector<std::string> endLines;
    std::vector<std::string> log;
    std::function<void(std::string_view line)> onLine;
    engine::ScopedLogListener listener{[this](engine::LogLevel, std::string_view text) {
        log.emplace_back(text);
        if (onLine)
            onLine(text);
    }};
};

class TwoSessions : public ::testing::Test {
protected:
    TwoSessions()
    {
        engine::Log::SetConsole(std::getenv("QEL_TEST_LOG") != nullptr);
        RegisterPlayerTypes(engine::TypeRegistry::Default());
        ListPlayerScriptClasses();
        fs::remove_all(root);
        fs::create_directories(root);
        // The first session's built-in folder ships no packages: its content comes from the server.
        fs::copy(shippedBuiltin, firstBuiltin, fs::copy_options::recursive);
        fs::remove_all(firstBuiltin / "Packages");
        PublishLeavingContent();
        SessionState::Reset();
    }
    ~TwoSessions() override
    {
        SessionState::Reset();
        fs::remove_all(root);
        engine::Log::SetConsole(true);
    }

    // The sample's source with the leaving entry script, packed for the content server.
    void PublishLeavingContent()
    {
        const fs::path source = root / "source";
        fs::copy(fs::path(QEL_BINARY_DIR) / "samples" / "source", source, fs::copy_options::recursive);
        std::ofstream(source / "Assets/ART/LuaSrcipt/Main.lua", std::ios::binary | std::ios::trunc) << LeavingMain;
        for (const char* package : {"Common", "CommonShader", "MT0001", "Anatomy"})
            assets::WritePackage(assets::ReadPackagePlan(source, package), "1", server, ContentScrambler(ScrambleSettings{}));
    }

    const fs::path root = fs::temp_directory_path() / ("qel-two-sessions-" + std::to_string(::getpid()));
    const fs::path shippedBuiltin = fs::path(QEL_BINARY_DIR) / "bin" / "builtin";
    const fs::path firstBuiltin = root / "builtin";
    const fs::path server = root / "server";
};

TEST_F(TwoSessions, TheSecondSessionAfterTheResetFindsNothingOfTheFirst)
{
    {
        assets::testing::NginxServer content{server};
        PlayerSession first(firstBuiltin, root / "data-first");
        StartParam::Overrides.PlayMode = PlayMode::Host;
        first.Deliver(first.Message("31", 1, 2, content.Url("")));
        first.PumpUntilQuit();
        ASSERT_TRUE(first.Logged("first session: Start"));
        ASSERT_EQ(first.endLines.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(first.endLines.front()), (nlohmann::json{{"type", 1}, {"id", "31"}, {"data", nullptr}}));
    }
    // What the first session left behind is visible through the table, and the reset clears it all.
    const std::vector<std::string_view> left = SessionState::Leftovers();
    for (std::string_view name : {"MessageData::sendData", "SessionHandOff::BranchName", "PatchUpdater::_isRun",
                                  "FsmManager::_nodes, _curNode, _preNode", "EventManager's name and object registries",
                                  "StartParam::Overrides", "ConfigManager::Tb"})
        EXPECT_NE(std::ranges::find(left, name), left.end()) << name << " was not left behind";
    SessionState::Reset();
    EXPECT_EQ(SessionState::Leftovers(), std::vector<std::string_view>{});

    // Offline from the shipped sample (the scene's own play mode), with other launch values.
    PlayerSession second(shippedBuiltin, root / "data-second");
    // Looked at while the second session's Main starts (it ends the session right after).
    bool looked = false;
    second.onLine = [&looked](std::string_view line) {
        if (!line.starts_with("sample: Start"))
            return;
        looked = true;
        ASSERT_NE(LuaLoader::get_LuaEnv(), nullptr);
        EXPECT_TRUE(LuaLoader::get_LuaEnv()->DoString<bool>("return leftOver == nil"));
        EXPECT_NO_THROW(EventManager::ExecuteEvent("CaseStep"));
        EXPECT_EQ(ResourcesManager::ShortName("Assets/ResN/MT0001/UI/MainPanel.prefab"), "MainPanel");
        ASSERT_NE(StartParam::get_Instance(), nullptr);
        EXPECT_EQ(StartParam::get_Instance()->PlayMode, PlayMode::Offline);
    };
    second.Deliver(second.Message("57", 3, 1, "http://127.0.0.1:9"));
    second.PumpUntilQuit();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(second.Logged("first session"));
    ASSERT_EQ(second.endLines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(second.endLines.front()), (nlohmann::json{{"type", 1}, {"id", "57"}, {"data", nullptr}}));
    const auto requests = second.platform.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/exam/57/record/");
}

} // namespace
} // namespace qel
