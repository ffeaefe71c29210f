// A whole session in one process with the player's own scenes and components: the built-in
// receiving and main scenes, the platform stand-in, and the sample case served in host form by
// nginx into an empty cache. The sample ends itself normally once its scripts start.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../assets/NginxServer.h"
#include "../engine/web/FramePump.h"
#include "PlatformStandIn.h"
#include "RecordsFixture.h"
#include "engine/BuiltinAssets.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "launch/Init.h"
#include "launch/MessageData.h"
#include "launch/ReceiveMessage.h"
#include "launch/SessionEnd.h"
#include "launch/StartParam.h"
#include "records/SessionHandOff.h"
#include "session/PlayerTypes.h"
#include "session/SessionState.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

class WholeSession : public ::testing::Test {
protected:
    WholeSession()
    {
        // Any value of QEL_TEST_LOG, even an empty one, keeps the console output on.
        engine::Log::SetConsole(std::getenv("QEL_TEST_LOG") != nullptr);
        RegisterPlayerTypes(engine::TypeRegistry::Default());
        ListPlayerScriptClasses();
        // The built-in folder without the shipped packages: everything comes from the server.
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(QEL_BINARY_DIR) / "bin" / "builtin", builtin, fs::copy_options::recursive);
        fs::remove_all(builtin / "Packages");
        SessionState::Reset();
        // The line arrives as a view, so it is copied into a string that the fixture owns.
        SessionEnd::output = [this](std::string_view line) { endLines.emplace_back(line); };
        SessionHandOff::ConnectPlayer();
        StartParam::Overrides.PlayMode = PlayMode::Host;
        // Members are built before this body, so the runtime was given the path of builtin before
        // the folder was filled. The scene source is set only after the copy.
        runtime.Scenes().SetSceneSource(engine::BuiltinSceneSource(builtin));
    }
    ~WholeSession() override
    {
        // This body runs before the members are destroyed, so the runtime and both servers still
        // exist while the scene changes.
        runtime.Scenes().LoadSceneNow("ReceiveMessage");
        SessionState::Reset();
        fs::remove_all(root);
        engine::Log::SetConsole(true);
    }

    std::string LaunchMessage() const
    {
        return nlohmann::json{{"code", "MT0001"}, {"apiUrl", platform.Url()}, {"key", testing::TestKey},
                              {"token", testing::TestToken}, {"id", "31"}, {"module", 1}, {"type", 2},
                              {"animationModelUrl", content.Url("/MT0001")}, {"institutionNo", testing::TestInstitution}}
            .dump();
    }

    // The process id keeps test processes running side by side out of each other's folders. root
    // and builtin must stay declared before runtime, whose options read them.
    const fs::path root = fs::temp_directory_path() / ("qel-session-" + std::to_string(::getpid()));
    const fs::path builtin = root / "builtin";
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep, .dataDir = root / "data", .builtinDir = builtin}};
    testing::PlatformStandIn platform{testing::TestToken, testing::TestKey, testing::TestInstitution};
    assets::testing::NginxServer content{fs::path(QEL_BINARY_DIR) / "samples" / "server"};
    std::vector<std::string> endLines;
    std::vector<std::string> log;
    // Declared after log, so it is destroyed first and cannot write into a vector that is gone.
    engine::ScopedLogListener listener{[this](engine::LogLevel, std::string_view text) { log.emplace_back(text); }};
};

// Gives the index of the first line with this prefix, or the size of the list when there is none.
// A missing post line therefore never counts as earlier than the loading line, because no index
// exceeds the size.
std::size_t IndexOf(const std::vector<std::string>& lines, std::string_view prefix)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(prefix))
            return i;
    return lines.size();
}

TEST_F(WholeSession, TheHostsMessageRunsTheSampleFromTheServerToItsNormalEnd)
{
    runtime.Scenes().LoadSceneNow("ReceiveMessage");
    runtime.Frame();
    runtime.Scenes().FindObjectOfType<ReceiveMessage>()->onReceiveMessage(LaunchMessage());
    // Waits for the quit request and not for a number of frames, as the servers answer in their
    // own time.
    engine::testing::PumpUntil(runtime, [this] { return runtime.QuitRequested(); }, 30);

    EXPECT_EQ(runtime.ExitCode(), SessionEnd::NormalEnd);
    ASSERT_EQ(endLines.size(), 1u);
    // Comparing parsed JSON ignores spacing and key order, but data must be present and null.
    EXPECT_EQ(nlohmann::json::parse(endLines.front()), (nlohmann::json{{"type", 1}, {"id", "31"}, {"data", nullptr}}));
    const auto requests = platform.Requests();
    // Exactly one request also rules out a record posted twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/training-project/31/record/2");
    EXPECT_TRUE(requests[0].signatureHeld) << requests[0].problem;
    // The content is asked for only once the record exists, and it came from the server.
    const std::size_t posted = IndexOf(log, platform.Url() + "/training-project/31/record/2");
    const std::size_t loading = IndexOf(log, "LoadCase--------------------MT0001");
    EXPECT_LT(posted, loading);
    EXPECT_LT(loading, IndexOf(log, "sample: Start"));
    EXPECT_NE(content.AccessLog().find("GET /MT0001/MT0001.version"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "data" / "Packages" / "Anatomy" / "Anatomy.version"));
    // The end of the run released the start-up objects.
    EXPECT_EQ(Init::get_Instance(), nullptr);
    EXPECT_EQ(StartParam::get_Instance(), nullptr);
}

} // namespace
} // namespace qel
