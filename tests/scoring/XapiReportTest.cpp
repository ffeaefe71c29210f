// The session's statements reported at its end, against a learning record store stand-in: one
// batch with the version header and the authorisation, accepted and no longer kept; a refusal
// logged with the store's reason (the authorisation masked) and not sent again; a dropped
// connection sent again after 1, 2 and 4 seconds, kept, and sent at the next start; and the
// statements written to a file instead.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../engine/web/FramePump.h"
#include "LrsStandIn.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "scoring/XapiReport.h"
#include "session/SessionState.h"

namespace qel::testing {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* Auth = "Basic bGVhcm5lcjpzM2NyZXQ=";

// The content base has no closing slash and no case name is set. The session lasts 60 seconds.
const XapiSession session{.homePage = "https://platform.test",
                          .recordId = "31",
                          .contentBase = "https://cdn.test/content",
                          .caseCode = "MT0002",
                          .institutionNo = "H-0042",
                          .startedAt = 1700000000000,
                          .endedAt = 1700000060000};

// A single group without steps, enough for one scored statement. The tests pass the same record to
// the reporter and to XapiStatements::From and compare the two results.
const Json record = Json::parse(R"({"score":8,"scoreList":[{"endTime":"1700000050000","evaluation":"一般","expectTime":20,
    "maxScore":10,"repeatCount":0,"score":8,"scoreItemList":[],"scoringModel":"赋分模型","seq":1,
    "startTime":"1700000000000","timeUsed":50,"title":"Preparation"}]})");

class XapiReportTest : public ::testing::Test {
protected:
    // The directory is named after the process id, which the system may reuse, so remains of an
    // earlier run are cleared before the test as well as after it.
    XapiReportTest()
    {
        SessionState::Reset();
        std::filesystem::remove_all(dataDir);
    }
    ~XapiReportTest() override
    {
        // The runtime ends first, while its data directory still exists.
        runtime.reset();
        SessionState::Reset();
        std::filesystem::remove_all(dataDir);
    }

    // A player start whose settings name the store at endpoint.
    void Start(const std::string& endpoint)
    {
        // Ends the previous runtime before its settings file is rewritten. The data directory is
        // not emptied, so batches kept by one start are found by the next.
        runtime.reset();
        std::filesystem::create_directories(dataDir);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the runtime below is created.
        std::ofstream(dataDir / "settings.json") << Json{{"lrs_endpoint", endpoint}, {"lrs_auth", Auth}}.dump();
        runtime.emplace(engine::RuntimeOptions{.clock = engine::ClockMode::FixedStep, .dataDir = dataDir});
    }
    // Pumps frames for the task on the current runtime, so Start must have been called before.
    void Run(engine::Task<void> task) { engine::testing::PumpResult(*runtime, task, 30); }

    // Lists the batches on disk by extension: .json for those still to be sent, .refused for those
    // set aside. A directory that was never created counts as empty.
    std::vector<std::filesystem::path> Kept(const std::string& extension = ".json") const
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(dataDir / "Statements"))
            for (const auto& entry : std::filesystem::directory_iterator(dataDir / "Statements"))
                if (entry.path().extension() == extension)
                    files.push_back(entry.path());
        return files;
    }
    bool Logged(std::string_view part) const
    {
        return std::ranges::any_of(log, [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // The process id keeps test processes that run side by side out of each other's files.
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / ("qel-xapi-" + std::to_string(::getpid()));
    std::optional<engine::Runtime> runtime;
    LrsStandIn store{Auth};
    std::vector<std::string> log;
    // The listener writes into log, so it is declared after it and destroyed before it.
    engine::ScopedLogListener listener{[this](engine::LogLevel, std::string_view line) { log.emplace_back(line); }};
};

TEST_F(XapiReportTest, OneBatchGoesToTheStoreAndIsNoLongerKept)
{
    // The endpoint ends with a slash here and without one in the other tests; the request path
    // must not get a double slash.
    Start(store.Url() + "/");
    Run(XapiReport::Report(session, record));
    const auto requests = store.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/xapi/statements");
    EXPECT_EQ(requests[0].problems, std::vector<std::string>{});
    EXPECT_EQ(requests[0].statements, XapiStatements::From(session, record));
    EXPECT_TRUE(Kept().empty());
    EXPECT_FALSE(Logged(Auth));
}

TEST_F(XapiReportTest, ARefusalIsLoggedWithTheReasonAndNotSentAgain)
{
    Start(store.Url());
    // The store's reason repeats the authorisation, so logging the answer unchanged would reveal
    // it. The expected line holds it as Ba***.
    store.Queue(400, std::string(R"({"error":"actor unknown for )") + Auth + "\"}");
    Run(XapiReport::Report(session, record));
    EXPECT_EQ(store.Requests().size(), 1u);
    EXPECT_TRUE(Logged("refused the statements"));
    EXPECT_TRUE(Logged("HTTP 400: {\"error\":\"actor unknown for Ba***\"}"));
    EXPECT_FALSE(Logged(Auth));
    EXPECT_TRUE(Kept().empty());
    EXPECT_EQ(Kept(".refused").size(), 1u);
    Run(XapiReport::SendKept());
    // Still the one request from Report: the refused file is not picked up by SendKept.
    EXPECT_EQ(store.Requests().size(), 1u);
}

TEST_F(XapiReportTest, ADroppedConnectionIsRetriedAndTheBatchGoesOutAtTheNextStart)
{
    {
        DroppingPeer peer;
        Start(peer.Url());
        Run(XapiReport::Report(session, record));
        // The first attempt and three more, after waits of 1, 2 and 4 seconds.
        EXPECT_EQ(peer.Accepted(), 4);
    }
    EXPECT_TRUE(Logged("sending again in 1 s"));
    EXPECT_TRUE(Logged("sending again in 4 s"));
    EXPECT_TRUE(Logged("could not be reached after 4 attempts"));
    ASSERT_EQ(Kept().size(), 1u);

    Start(store.Url());
    Run(XapiReport::SendKept());
    const auto requests = store.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].problems, std::vector<std::string>{});
    EXPECT_EQ(requests[0].statements, XapiStatements::From(session, record)); // the same ids
    EXPECT_TRUE(Kept().empty());
}

TEST_F(XapiReportTest, TheStatementsGoToTheFileInsteadOfTheStore)
{
    Start(store.Url());
    // The endpoint is configured as well, which shows that the file takes precedence. It lies in
    // the data directory and is removed along with it.
    XapiReport::OutFile = dataDir / "statements.json";
    Run(XapiReport::Report(session, std::nullopt));
    std::ifstream in(XapiReport::OutFile);
    EXPECT_EQ(Json::parse(in), XapiStatements::From(session, std::nullopt));
    EXPECT_TRUE(store.Requests().empty());
    EXPECT_TRUE(Kept().empty());
}

TEST_F(XapiReportTest, WithoutAnEndpointNothingIsSentOrKept)
{
    Start("");
    Run(XapiReport::Report(session, record));
    EXPECT_TRUE(store.Requests().empty());
    // Without an endpoint the batch is not saved for a later start either.
    EXPECT_TRUE(Kept().empty());
}

} // namespace
} // namespace qel::testing
