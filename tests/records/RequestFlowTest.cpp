// The request components against the platform stand-in: what they send, how answers, refusals,
// signature repeats, silence and transport failures reach the session controller's side.
#include <gtest/gtest.h>

#include "PlatformStandIn.h"
#include "RecordsFixture.h"
#include "WireRecorder.h"
#include "launch/StartParam.h"
#include "records/GetRecord.h"
#include "records/PostRecord.h"
#include "records/PutRecord.h"
#include "script/EventManager.h"

namespace qel {
namespace {

using testing::Reply;
using testing::TimeAt;

class RequestFlow : public testing::RecordsFixture {
protected:
    testing::PlatformStandIn platform{testing::TestToken, testing::TestKey, testing::TestInstitution};
};

TEST_F(RequestFlow, AnAcceptedRecordGoesToTheControllerAndSwitchesTheRequestOff)
{
    // Make gives the component ID "31" and Type "2", from which the route becomes
    // /training-project/31/record/2.
    auto& post = Make<PostRecord>(platform.Url(), "/training-project/{id}/record/{type}");
    Activate(post);
    // Counts outcomes of every kind, so an unexpected refusal ends the wait at once and fails the
    // checks below instead of running into the time limit.
    PumpUntil([&] { return outcomes.Count() > 0; });
    const auto requests = platform.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/training-project/31/record/2");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_TRUE(requests[0].signatureHeld);
    EXPECT_EQ(requests[0].problem, "");
    ASSERT_EQ(outcomes.created.size(), 1u);
    EXPECT_EQ(outcomes.created[0]["data"]["id"], 77);
    // An accepted request switches its own object off; a refused one leaves it on, as the next
    // test checks.
    EXPECT_FALSE(post.get_gameObject().get_activeSelf());
    EXPECT_FALSE(post.IsInFlight());
}

TEST_F(RequestFlow, RefusalsOfTheRecordGoToTokenOrPlatformError)
{
    // Code 700 is a token refusal both as a number and as a string, while the string "00" does not
    // pass for the accepted code 0. An answer that is no object, or that has no message, gets the
    // generic text. An HTTP error with a JSON answer still shows that answer's message.
    const struct {
        Reply reply;
        std::vector<std::string> tokenErrors;
        std::vector<std::string> httpErrors;
    } cases[] = {
        {{200, R"({"code":700,"message":"令牌失效"})"}, {"令牌失效"}, {}},
        {{200, R"({"code":"700","message":"另一个"})"}, {"另一个"}, {}},
        {{200, R"({"code":"00","message":"不接受"})"}, {}, {"不接受"}},
        {{200, R"([1,2])"}, {}, {std::string(PlatformAnswer::GenericRefusalText)}},
        {{200, R"({"code":3})"}, {}, {std::string(PlatformAnswer::GenericRefusalText)}},
        {{500, R"({"code":500,"message":"服务器错误"})"}, {}, {"服务器错误"}},
    };
    for (const auto& c : cases) {
        // Outcomes left from the case before would satisfy the wait before this case's answer
        // arrives.
        outcomes = {};
        platform.Queue(c.reply);
        auto& post = Make<PostRecord>(platform.Url(), "/r/{id}");
        Activate(post);
        PumpUntil([&] { return outcomes.Count() > 0; });
        EXPECT_EQ(outcomes.tokenErrors, c.tokenErrors) << c.reply.body;
        EXPECT_EQ(outcomes.httpErrors, c.httpErrors) << c.reply.body;
        EXPECT_TRUE(post.get_gameObject().get_activeSelf());
    }
}

TEST_F(RequestFlow, ASignatureRefusalIsSentAgainWithAFreshTimestamp)
{
    platform.Queue({200, R"({"code":401,"message":"签名验证失败"})"});
    auto& post = Make<PostRecord>(platform.Url(), "/r/{id}");
    // The first reading gives 1700000000 and the second 1700000001, so the timestamps also show
    // that the clock is read once for each sending. The shared pointer keeps the counter alive for
    // as long as the component holds the lambda.
    auto seconds = std::make_shared<double>(1700000000);
    post.clock = [seconds] { return TimeAt((*seconds)++); };
    Activate(post);
    PumpUntil([&] { return outcomes.Count() > 0; });
    const auto requests = platform.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].timestamp, "1700000000");
    EXPECT_EQ(requests[1].timestamp, "1700000001");
    EXPECT_EQ(requests[1].path, requests[0].path);
    // The repeat carries a new timestamp, so its signature holds only if it was computed again.
    EXPECT_TRUE(requests[1].signatureHeld);
    EXPECT_EQ(outcomes.created.size(), 1u);
}

TEST_F(RequestFlow, SignatureRepeatsAreBoundedThenTakeTheRefusalPath)
{
    // Six refusals are more than the four sendings allowed. With fewer, a sending too many could
    // be accepted and end the repeats by itself.
    for (int i = 0; i < 6; ++i)
        platform.Queue({200, R"({"code":401,"message":"签名验证失败"})"});
    auto& put = Make<PutRecord>(platform.Url(), "/record/{id}");
    put.obj = nlohmann::ordered_json{{"score", 5}};
    Activate(put);
    PumpUntil([&] { return outcomes.Count() > 0; });
    // Goes on running frames after the outcome, which gives a fifth sending time to arrive and be
    // counted.
    Settle();
    EXPECT_EQ(put.maxSignatureRepeats, 3);
    const auto requests = platform.Requests();
    ASSERT_EQ(requests.size(), 4u); // the first sending and three repeats
    for (const auto& request : requests)
        EXPECT_EQ(request.body, R"({"score":5})");
    // Once the repeats are used up, the 401 is handled like other refusals, which for a score
    // record means the warning and not the platform error.
    EXPECT_EQ(outcomes.warnings, std::vector<std::string>{"签名验证失败"});
}

TEST_F(RequestFlow, AScoreRecordIsSentCompactedAndSignedOverThatText)
{
    auto& put = Make<PutRecord>(platform.Url(), "/training-project/record/{id}");
    put.ID = "77";
    // The text has spaces between the tokens and inside the name. Both kinds are gone from the
    // body sent, so "Step one" arrives as "Stepone".
    put.obj = nlohmann::ordered_json::parse(R"({"name": "Step one", "score": 5})");
    int ended = 0;
    put.OnPutEndAction = [&ended] { ++ended; };
    Activate(put);
    // An accepted score record reaches none of the recording handlers, so the wait has to watch
    // OnPutEndAction.
    PumpUntil([&] { return ended > 0; });
    const auto requests = platform.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].path, "/training-project/record/77");
    EXPECT_EQ(requests[0].body, R"({"name":"Stepone","score":5})");
    EXPECT_TRUE(requests[0].signatureHeld);
    EXPECT_FALSE(put.get_gameObject().get_activeSelf());
    EXPECT_EQ(outcomes.Count(), 0u);
}

TEST_F(RequestFlow, ARefusedScoreRecordGoesToTheWarning)
{
    platform.Queue({200, R"({"code":1,"message":"成绩已提交"})"});
    auto& put = Make<PutRecord>(platform.Url(), "/record/{id}");
    put.obj = nlohmann::ordered_json{{"score", 1}};
    Activate(put);
    PumpUntil([&] { return outcomes.Count() > 0; });
    EXPECT_EQ(outcomes.warnings, std::vector<std::string>{"成绩已提交"});
    EXPECT_TRUE(put.get_gameObject().get_activeSelf());
}

// Kept at namespace scope because the event handler is a plain function, which cannot capture. The
// test therefore sets it back to zero before it starts.
int forcedQuits = 0;
void CountForcedQuit()
{
    ++forcedQuits;
}

TEST_F(RequestFlow, AScoreSendingWithoutARecordForcesTheEndAndSendsNothing)
{
    forcedQuits = 0;
    EventManager::RegisterEvent("OnForceQuit", Handler(&CountForcedQuit));
    auto& put = Make<PutRecord>(platform.Url(), "/record/{id}");
    Activate(put);
    // `obj` was left unset, so no request and no outcome will come that a wait could end on; a
    // fixed number of frames is run instead.
    Settle();
    // The registration is made through static calls and not on the fixture, so it is taken back
    // here before the test ends.
    EventManager::UnRegisterEvent("OnForceQuit", Handler(&CountForcedQuit));
    EXPECT_EQ(forcedQuits, 1);
    EXPECT_TRUE(platform.Requests().empty());
    EXPECT_FALSE(put.IsInFlight());
}

TEST_F(RequestFlow, ASecondStartWhileInFlightDoesNothing)
{
    // The answer is held for half a second, so the first request is still under way when the
    // second start is made.
    platform.Queue({200, R"({"code":0,"data":{"id":1}})", 0.5});
    auto& request = Make<Webrequest>(platform.Url(), "/r");
    request.HttpVerb = EmHttpVerb::POST;
    Activate(request);
    std::vector<std::pair<bool, std::string>> answers;
    request.StartRequest(R"({"a":1})", [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); });
    // Stores the result negated: had this callback been used, an accepted answer would show up as
    // false and fail the check below.
    request.StartRequest(R"({"b":2})", [&](bool ok, const std::string& text) { answers.emplace_back(!ok, text); });
    EXPECT_TRUE(request.IsInFlight());
    PumpUntil([&] { return !answers.empty(); });
    Settle();
    ASSERT_EQ(platform.Requests().size(), 1u);
    EXPECT_EQ(platform.Requests()[0].body, R"({"a":1})");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].first);
    EXPECT_EQ(request.jsondata, R"({"a":1})");
}

TEST_F(RequestFlow, AnHttpErrorWithAJsonAnswerReachesTheCallbackAsRefused)
{
    // The body's code 0 would count as accepted by itself; it is the HTTP status that makes this a
    // refusal. The text still reaches the callback unchanged.
    platform.Queue({500, R"({"code":0,"message":"内部错误"})"});
    auto& request = Make<Webrequest>(platform.Url(), "/r");
    request.HttpVerb = EmHttpVerb::POST;
    Activate(request);
    std::vector<std::pair<bool, std::string>> answers;
    // The last argument replaces the ID that Make had set, so "31" becomes "55".
    request.StartRequest("", [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); }, "55");
    PumpUntil([&] { return !answers.empty(); });
    EXPECT_FALSE(answers[0].first);
    EXPECT_EQ(answers[0].second, R"({"code":0,"message":"内部错误"})");
    EXPECT_EQ(request.ID, "55");
}

TEST_F(RequestFlow, SilenceLongerThanTheLimitIsATransportFailureOnTheRefusalPath)
{
    auto& post = Make<PostRecord>(platform.Url(), "/r");
    EXPECT_EQ(post.silenceSeconds, 30);
    // Lowered from 30 so that the test stays short. The answer is held for 2.5 seconds, well past
    // the 0.3 allowed, so the limit is reached first.
    post.silenceSeconds = 0.3;
    platform.Queue({200, testing::PlatformStandIn::AcceptedRecord, 2.5});
    Activate(post);
    PumpUntil([&] { return outcomes.Count() > 0; }, 10);
    ASSERT_EQ(outcomes.httpErrors.size(), 1u);
    EXPECT_NE(outcomes.httpErrors[0].find("no data for 0.3 s"), std::string::npos) << outcomes.httpErrors[0];
    EXPECT_FALSE(post.IsInFlight());
}

TEST_F(RequestFlow, TransportFailuresWithoutAJsonAnswerCarryTheTransportsText)
{
    // The body is not JSON and offers no message to show, so the error text comes from the
    // transport.
    platform.Queue({502, "<html><body>Bad Gateway</body></html>"});
    auto& gateway = Make<PostRecord>(platform.Url(), "/r");
    Activate(gateway);
    PumpUntil([&] { return outcomes.Count() > 0; });
    EXPECT_EQ(outcomes.httpErrors, std::vector<std::string>{"HTTP 502"});

    outcomes = {};
    // Nothing is expected to listen on port 1, so the connection fails without any HTTP answer.
    // The error has to name the address that was tried.
    auto& post = Make<PostRecord>("http://127.0.0.1:1", "/r");
    Activate(post);
    PumpUntil([&] { return outcomes.Count() > 0; });
    ASSERT_EQ(outcomes.httpErrors.size(), 1u);
    EXPECT_NE(outcomes.httpErrors[0].find("127.0.0.1:1/r"), std::string::npos) << outcomes.httpErrors[0];
}

// The general server does not read bodies of GET requests: the version check goes to a bare one.
TEST_F(RequestFlow, AVersionCheckIsAnsweredToTheController)
{
    // The activation takes the version from this component. It ends up twice in the request, in
    // the query added to the route and in the JSON body.
    auto& settings = engine::GameObject::Create("settings").AddComponent<StartParam>();
    settings.VersionNumber = "3.2";
    testing::WireRecorder current(R"({"code":0,"data":{"newVersion":"3.2","downloadUrl":"u"}})");
    auto& get = Make<GetRecord>(current.Url(), "/version");
    Activate(get);
    PumpUntil([&] { return outcomes.Count() > 0; });
    ASSERT_EQ(outcomes.versions.size(), 1u);
    EXPECT_EQ(outcomes.versions[0]["data"]["newVersion"], "3.2");
    EXPECT_EQ(get.MethodName, "/version?version=3.2");
    EXPECT_EQ(current.Requests().at(0).body, R"({"version":"3.2"})");

    outcomes = {};
    testing::WireRecorder refusing(R"({"code":9,"message":"版本服务不可用"})");
    get.get_gameObject().SetActive(false);
    get.Url = refusing.Url();
    // The first activation left its query on the route. Without this reset the second would add
    // the version to a route that already has one.
    get.MethodName = "/version";
    Activate(get);
    PumpUntil([&] { return outcomes.Count() > 0; });
    EXPECT_EQ(outcomes.warnings, std::vector<std::string>{"版本服务不可用"});
    EXPECT_EQ(refusing.Requests().size(), 1u);
    settings.get_gameObject().SetActive(false);
}

TEST_F(RequestFlow, AnOutcomeWithoutAConnectedHandlerFailsLoudly)
{
    std::vector<std::string> errors;
    engine::ScopedLogListener listener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error)
            errors.emplace_back(text);
    });
    platform.Queue({200, R"({"code":700,"message":"令牌失效"})"});
    auto& post = Make<PostRecord>(platform.Url(), "/r");
    post.handlers.OnTokenError = nullptr;
    Activate(post);
    // With the handler gone nothing reaches `outcomes`, so the wait watches the error log. The log
    // has to name the missing handler and also carry the message that could not be delivered.
    PumpUntil([&] {
        return std::ranges::any_of(errors, [](const std::string& e) { return e.find("OnTokenError") != std::string::npos; });
    });
    EXPECT_TRUE(std::ranges::any_of(errors, [](const std::string& e) { return e.find("令牌失效") != std::string::npos; }));
}

} // namespace
} // namespace qel
