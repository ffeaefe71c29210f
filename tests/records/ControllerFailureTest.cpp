// The session controller never waits silently: an empty launch message is one that does not
// read (nothing starts, nothing is sent), and an exception escaping one of its steps or its
// requests ends the session where the learner or the host sees it.
#include <gtest/gtest.h>

#include "ControllerFixture.h"

namespace qel {
namespace {

using testing::Reply;

class ControllerFailure : public testing::ControllerFixture {
protected:
    std::vector<std::string> lines;
    engine::ScopedLogListener listener{[this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); }};

    bool Logged(std::string_view part) const
    {
        return std::ranges::any_of(lines, [part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

TEST_F(ControllerFailure, AnEmptyLaunchMessageStartsNothing)
{
    MessageData::receiveData = "";
    BuildMainScene();
    // What the development start would play, were the empty message taken for none.
    startParam->Branch = "MT0001";
    startParam->UseURL = false;
    runtime.Run(30);
    EXPECT_TRUE(Logged("the launch message cannot start a session: launch message: is not valid JSON (error at byte 1)"));
    EXPECT_TRUE(loadedCases.empty());
    EXPECT_TRUE(platform.Requests().empty());
    EXPECT_TRUE(endLines.empty());
    EXPECT_FALSE(runtime.QuitRequested());
}

TEST_F(ControllerFailure, AnUnusableAcceptedRecordEndsAsAPlatformError)
{
    const struct {
        const char* name;
        std::string answer;
        bool withPutRequest;
        std::string reason;
    } cases[] = {
        {"no record id", R"({"code":0,"message":"ok","data":{}})", true, "has no \"data\".\"id\""},
        {"no data", R"({"code":0,"message":"ok"})", true, "has no \"data\".\"id\""},
        {"no score request", testing::PlatformStandIn::AcceptedRecord, false, "putRequest is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime local{{.clock = engine::ClockMode::FixedStep, .dataDir = dataDir}};
        local.Scenes().SetSceneSource(ReceivingSceneOnly);
        endLines.clear();
        MessageData::sendData.reset();
        platform.Queue({200, c.answer});
        MessageData::receiveData = LaunchMessageFor(platform.Url());
        HttpController& controller = BuildMainScene();
        if (!c.withPutRequest)
            controller.putRequest = nullptr;
        engine::testing::PumpUntil(local, [&local] { return local.QuitRequested(); });
        EXPECT_EQ(local.ExitCode(), SessionEnd::PlatformError);
        const auto record = OnlyEndRecord();
        EXPECT_EQ(record["type"], 4);
        EXPECT_NE(record["data"].get<std::string>().find(c.reason), std::string::npos) << record.dump();
        EXPECT_TRUE(loadedCases.empty());
    }
}

TEST_F(ControllerFailure, AStepThatFailsShowsItsErrorOnTheWarningCanvas)
{
    MessageData::receiveData = LaunchMessageFor(platform.Url());
    HttpController& controller = BuildMainScene();
    controller.postRequest = nullptr;
    PumpUntilQuit();
    EXPECT_EQ(runtime.ExitCode(), SessionEnd::WarningQuit);
    EXPECT_NE(warning->txt_Info->text.find("postRequest is not set"), std::string::npos) << warning->txt_Info->text;
    EXPECT_TRUE(platform.Requests().empty());
    EXPECT_TRUE(endLines.empty());
}

} // namespace
} // namespace qel
