// The development start on a real session controller: without a launch message and without a
// branch the controller's own start stops at the error line, and the branch chooser then starts
// the chosen branch through StartParam. A development start has no record to update, so the score
// record is logged instead of sent and "PutEndQuit" ends the session normally, in either order;
// the session's xAPI statements, written to the --xapi-out file, are those of a local learner.
#include <fstream>

#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "launch/BranchController.h"
#include "script/EventManager.h"
#include "scoring/XapiReport.h"

namespace qel {
namespace {

using DevelopmentStart = testing::ControllerFixture;

TEST_F(DevelopmentStart, TheChooserStartsTheChosenBranchAfterAStartWithoutOne)
{
    HttpController& controller = BuildMainScene();
    startParam->HttpController = controller;
    startParam->Mode = 4;
    startParam->PlayMode = PlayMode::Host;
    startParam->PackagePath = "http://cdn.test/packages";
    auto& chooser = engine::GameObject::Create("Chooser");
    startParam->ChoosePanel = chooser;
    auto& button = chooser.AddChild(std::make_unique<engine::GameObject>("Branch2"));
    auto& branch = button.AddComponent<BranchController>();
    branch.Index = 2;
    branch.BranchName = Label(button, "Label");

    std::vector<std::string> errors;
    engine::ScopedLogListener listener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            errors.emplace_back(line);
    });
    runtime.Frame(); // the controller's Initialize: no message, no branch yet
    EXPECT_EQ(errors, (std::vector<std::string>{"案例名为空！请填上正确的案例"}));
    EXPECT_TRUE(loadedCases.empty());

    branch.ButtonClick();
    EXPECT_EQ(startParam->Branch, "MT0002");
    EXPECT_EQ(loadedCases, std::vector<std::string>{"MT0002"});
    EXPECT_EQ(modules, std::vector<std::int32_t>{4});
    EXPECT_EQ(SessionHandOff::BranchName, "MT0002");
    EXPECT_EQ(SessionHandOff::HotfixResUrl, "http://cdn.test/packages");
    EXPECT_FALSE(chooser.get_activeSelf());
    EXPECT_TRUE(platform.Requests().empty()); // the development start creates no record
}

// Whether "PutEndQuit" comes before "SendScoreData".
class DevelopmentScores : public testing::ControllerFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DevelopmentScores, AreLoggedNotSentAndTheSessionEndsNormally)
{
    HttpController& controller = BuildMainScene();
    startParam->HttpController = controller;
    startParam->Branch = "MT0002";
    std::filesystem::create_directories(dataDir);
    XapiReport::OutFile = dataDir / "statements.json";
    std::vector<std::string> lines;
    engine::ScopedLogListener listener([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    runtime.Frame();
    ASSERT_EQ(loadedCases, std::vector<std::string>{"MT0002"});

    EventManager::ExecuteEvent("GetScoreData", nlohmann::ordered_json{{"score", 8}, {"title", "Step one"}});
    if (GetParam())
        EventManager::ExecuteEvent("PutEndQuit");
    EventManager::ExecuteEvent("SendScoreData");
    if (!GetParam())
        EventManager::ExecuteEvent("PutEndQuit");
    PumpUntilQuit();

    EXPECT_NE(std::ranges::find(lines, "development start: no training record exists, so the score record is not "
                                       "sent: {\"score\":8,\"title\":\"Stepone\"}"),
              lines.end());
    EXPECT_EQ(OnlyEndRecord()["type"], 1);
    EXPECT_EQ(runtime.ExitCode(), SessionEnd::NormalEnd);
    EXPECT_TRUE(platform.Requests().empty());
    std::ifstream written(dataDir / "statements.json");
    const auto statements = nlohmann::ordered_json::parse(written, nullptr, false);
    ASSERT_TRUE(statements.is_array() && statements.size() == 2) << statements.dump();
    EXPECT_EQ(statements[0]["actor"]["account"], (nlohmann::ordered_json{{"homePage", "http://localhost"}, {"name", "development"}}));
    EXPECT_EQ(statements[1]["verb"]["display"]["en-US"], "completed");
    EXPECT_EQ(statements[1]["result"]["score"]["raw"], 8);
}

INSTANTIATE_TEST_SUITE_P(Orders, DevelopmentScores, ::testing::Values(false, true),
                         [](const auto& order) { return std::string(order.param ? "QuitFirst" : "SendFirst"); });

} // namespace
} // namespace qel
