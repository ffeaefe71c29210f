// The sample case launched as a host launches it: a launch message in host mode, the record
// created on the platform stand-in, the content downloaded from nginx into an empty cache, the
// whole case played by the learner's host-mode input script, the score record PUT, the
// statements posted to the learning record store stand-in, and the normal session end.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../assets/NginxServer.h"
#include "../records/PlatformStandIn.h"
#include "../scoring/LrsStandIn.h"
#include "PlayerRunFixture.h"

namespace fs = std::filesystem;

namespace {

using namespace qel::e2e;
using Json = nlohmann::ordered_json;

const std::string Key = "host-run-key-1";
const std::string Token = "host-run-token-2";
const std::string Institution = "INS-9";
const std::string LrsAuth = "Basic aG9zdDpydW4tbHJzLTM="; // host:run-lrs-3

// Milliseconds since the epoch as the statements write a time: 2023-11-14T22:13:20.000Z.
std::string IsoTime(std::int64_t ms)
{
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, ms % 1000);
}

// The learner's times are read from the clock. An entry's times are checked (whole seconds in
// milliseconds, the end not before the start) and replaced by "start", "end" and "used", so that
// the rest can be compared as a whole; returns the seconds between them.
std::int64_t CheckAndHideTimes(Json& entry)
{
    const std::string start = entry.at("startTime"), end = entry.at("endTime");
    const std::regex wholeSeconds("[0-9]+000");
    EXPECT_TRUE(std::regex_match(start, wholeSeconds) && std::regex_match(end, wholeSeconds)) << entry.dump();
    const std::int64_t seconds = (std::stoll(end) - std::stoll(start)) / 1000;
    EXPECT_GE(seconds, 0) << entry.dump();
    entry["startTime"] = "start";
    entry["endTime"] = "end";
    entry["timeUsed"] = "used";
    return seconds;
}

class HostRun : public PlayerRun {
protected:
    // One host launch of the sample, into an empty cache.
    RunResult Play()
    {
        return RunWithLaunchMessage(
            platform.Url(), Key, Token, Institution, dir / "data",
            {.contentUrl = content.Url() + "/MT0001",
             .settings = {{"lrs_endpoint", lrs.Url()}, {"lrs_auth", LrsAuth}},
             .more = "--play-mode Host --builtin-dir " + BareBuiltin(dir).string() + " --input " + script.string() +
                     " --report " + (dir / "report.json").string() + " --timeout 120"});
    }

    // The score record the platform received, parsed.
    Json PutRecord() const
    {
        const auto requests = platform.Requests();
        return requests.size() < 2 ? Json() : Json::parse(requests[1].body);
    }

    const fs::path script = fs::path(QEL_SOURCE_DIR) / "samples" / "input" / "MT0001-host.jsonl";
    qel::assets::testing::NginxServer content{fs::path(QEL_BINARY_DIR) / "samples" / "server"};
    qel::testing::PlatformStandIn platform{Token, Key, Institution};
    qel::testing::LrsStandIn lrs{LrsAuth};
};

// The learner starts, switches to English, ticks two of the three checks, sets the drip to 45
// drops a minute, picks the wrong quiz answer, places the tourniquet and the cannula and submits:
// 20 of 30, the allergy question and the quiz missed.
TEST_F(HostRun, TheSampleRunsFromTheRecordToItsScorePutAndItsEnd)
{
    const auto result = Play();
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(result.status, 0) << err.substr(0, 4000);
    EXPECT_EQ(result.out, "{\"type\":1,\"id\":\"31\",\"data\":null}\n");
    const auto report = nlohmann::json::parse(ReadFile(dir / "report.json"));
    EXPECT_EQ(report["passed"], true) << report["checks"].dump(1);

    const auto requests = platform.Requests();
    ASSERT_EQ(requests.size(), 2u); // the record created, the scores sent, and nothing more
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/training-project/31/record/2");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].path, "/training-project/record/77");
    for (const auto& request : requests) {
        EXPECT_TRUE(request.signatureHeld) << request.path;
        EXPECT_EQ(request.problem, "") << request.path;
    }
    // The content came from the content server, after the record was created, with progress shown.
    const std::string log = ReadFile(dir / "data" / "output_log.txt");
    EXPECT_LT(log.find("/training-project/31/record/2"), log.find("LoadCase--------------------MT0001")) << log;
    EXPECT_NE(log.find("Updated package Version : "), std::string::npos) << log;
    EXPECT_NE(err.find("loading 100"), std::string::npos) << err.substr(0, 4000);
    EXPECT_NE(content.AccessLog().find("200 GET /MT0001/"), std::string::npos) << content.AccessLog();

    // Sent compacted: no space, line feed or carriage return, not even inside a title.
    const std::string body = requests[1].body;
    EXPECT_EQ(body.find_first_of(" \n\r"), std::string::npos) << body;
    Json record = Json::parse(body);
    ASSERT_TRUE(record.contains("scoreList")) << body;
    // A step's time used is the seconds between its times, at least 1; a group's adds up its steps'.
    for (Json& group : record["scoreList"]) {
        const std::int64_t used = group.at("timeUsed");
        CheckAndHideTimes(group);
        std::int64_t steps = 0;
        for (Json& step : group["scoreItemList"]) {
            const std::int64_t stepUsed = step.at("timeUsed");
            EXPECT_EQ(stepUsed, std::max<std::int64_t>(CheckAndHideTimes(step), 1)) << group.dump();
            steps += stepUsed;
        }
        EXPECT_EQ(used, std::max<std::int64_t>(steps, 1)) << group.dump();
    }
    const auto step = [](int seq, const char* title, int score, const char* evaluation) {
        return Json{{"endTime", "end"}, {"evaluation", evaluation}, {"expectTime", 10}, {"maxScore", 5},
                    {"repeatCount", 0}, {"score", score}, {"scoringModel", "赋分模型"}, {"seq", seq},
                    {"startTime", "start"}, {"timeUsed", "used"}, {"title", title}};
    };
    const auto group = [](int seq, const char* title, int score, int maxScore, const char* evaluation, Json steps) {
        return Json{{"endTime", "end"}, {"evaluation", evaluation}, {"expectTime", 10 * static_cast<int>(steps.size())},
                    {"maxScore", maxScore}, {"repeatCount", 0}, {"score", score}, {"scoreItemList", std::move(steps)},
                    {"scoringModel", "赋分模型"}, {"seq", seq}, {"startTime", "start"}, {"timeUsed", "used"},
                    {"title", title}};
    };
    const Json expected = {
        {"score", 20},
        {"scoreList",
         {group(1, "Preparation", 10, 15, "一般",
                {step(1, "Washhands", 5, "优秀"), step(2, "Checktheorder", 5, "优秀"),
                 step(3, "Askaboutallergies", 0, "一般")}),
          group(2, "Infusion", 10, 10, "优秀",
                {step(1, "Placethetourniquetandthecannula", 5, "优秀"), step(2, "Setthedriprate", 5, "优秀")}),
          group(3, "Quiz", 0, 5, "一般", {step(1, "Whatisausualadultdriprate?", 0, "一般")})}},
    };
    EXPECT_EQ(record, expected) << record.dump(1);

    // No secret in any output: standard output and error, the log, any file of the data folder
    // but the settings the test wrote.
    for (const std::string& secret : {Key, Token, LrsAuth, LrsAuth.substr(6)}) {
        EXPECT_EQ(result.out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(err.find(secret), std::string::npos) << secret;
        for (const auto& [file, text] : DataFiles(dir / "data")) {
            if (file.filename() != "settings.json") {
                EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << file;
            }
        }
        EXPECT_EQ(ReadFile(dir / "report.json").find(secret), std::string::npos) << secret;
    }
}

// The same run reports to the learning record store: one batch, refused once as busy and sent
// again with the same statement ids, holding what the learner's answers earn.
TEST_F(HostRun, TheSampleRunPostsTheStatementsItsAnswersEarn)
{
    lrs.Queue(503, R"({"error":"busy"})");
    const auto result = Play();
    EXPECT_EQ(result.status, 0) << ReadFile(dir / "err.txt").substr(0, 4000);
    const auto batches = lrs.Requests();
    ASSERT_EQ(batches.size(), 2u);
    for (const auto& batch : batches) {
        EXPECT_EQ(batch.path, "/xapi/statements");
        // The stand-in checked the version header, the authorisation and every statement by the
        // standard's rules (ids and the registration UUIDs among them).
        EXPECT_EQ(batch.problems, std::vector<std::string>{});
    }
    EXPECT_EQ(batches[1].statements, batches[0].statements); // a resend carries the same ids

    Json statements = batches[1].statements;
    ASSERT_EQ(statements.size(), 5u) << statements.dump(1);
    std::set<std::string> ids;
    for (Json& statement : statements) {
        ids.insert(statement.at("id").get<std::string>());
        statement.erase("id");
    }
    EXPECT_EQ(ids.size(), 5u);
    const std::string registration = statements[0]["context"]["registration"];

    // The group statements are stamped with their groups' ends and last as long as their time
    // used; the case's statements with its start and end, in that order.
    const Json record = PutRecord();
    ASSERT_TRUE(record.contains("scoreList")) << record.dump();
    ASSERT_EQ(record["scoreList"].size(), 3u) << record.dump();
    for (std::size_t i = 0; i < 3; ++i) {
        const Json& group = record["scoreList"][i];
        Json& scored = statements[i + 1];
        EXPECT_EQ(scored["timestamp"], IsoTime(std::stoll(group["endTime"].get<std::string>())));
        EXPECT_EQ(scored["result"]["duration"], fmt::format("PT{}S", group["timeUsed"].get<int>()));
        scored["timestamp"] = "end of group";
        scored["result"]["duration"] = "time used";
    }
    const std::regex duration("PT[0-9]+S");
    EXPECT_TRUE(std::regex_match(statements[4]["result"]["duration"].get<std::string>(), duration));
    EXPECT_LE(statements[0]["timestamp"].get<std::string>(), statements[4]["timestamp"].get<std::string>());
    statements[0]["timestamp"] = "content start";
    statements[4]["timestamp"] = "session end";
    statements[4]["result"]["duration"] = "case time";

    const Json actor = {{"objectType", "Agent"}, {"account", {{"homePage", platform.Url()}, {"name", "31"}}}};
    const std::string caseId = content.Url() + "/MT0001";
    const Json caseActivity = {
        {"objectType", "Activity"},
        {"id", caseId},
        {"definition", {{"name", {{"zh-CN", "MT0001"}}}, {"type", "http://adlnet.gov/expapi/activities/simulation"}}}};
    const Json extensions = {{platform.Url() + "/xapi/extensions/institutionNo", Institution}};
    const Json caseContext = {{"registration", registration}, {"extensions", extensions}};
    const Json groupContext = {
        {"registration", registration},
        {"contextActivities", {{"parent", Json::array({{{"objectType", "Activity"}, {"id", caseId}}})}}},
        {"extensions", extensions}};
    const auto verb = [](const char* name) {
        return Json{{"id", std::string("http://adlnet.gov/expapi/verbs/") + name}, {"display", {{"en-US", name}}}};
    };
    const auto scored = [&](int seq, const char* title, int raw, int max, double scaled) {
        return Json{{"actor", actor},
                    {"verb", verb("scored")},
                    {"object",
                     {{"objectType", "Activity"},
                      {"id", caseId + "/groups/" + std::to_string(seq)},
                      {"definition", {{"name", {{"zh-CN", title}}}, {"type", "http://adlnet.gov/expapi/activities/objective"}}}}},
                    {"context", groupContext},
                    {"timestamp", "end of group"},
                    {"result", {{"score", {{"raw", raw}, {"min", 0}, {"max", max}, {"scaled", scaled}}}, {"duration", "time used"}}}};
    };
    const Json expected = Json::array({
        {{"actor", actor}, {"verb", verb("attempted")}, {"object", caseActivity}, {"context", caseContext},
         {"timestamp", "content start"}},
        scored(1, "Preparation", 10, 15, 10.0 / 15),
        scored(2, "Infusion", 10, 10, 1.0),
        scored(3, "Quiz", 0, 5, 0.0),
        {{"actor", actor}, {"verb", verb("completed")}, {"object", caseActivity}, {"context", caseContext},
         {"timestamp", "session end"},
         {"result", {{"completion", true}, {"duration", "case time"}, {"score", {{"raw", 20}, {"min", 0}, {"max", 30}, {"scaled", 20.0 / 30}}}}}},
    });
    EXPECT_EQ(statements, expected) << statements.dump(1);
}

} // namespace
