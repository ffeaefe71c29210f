// The session controller against the platform stand-in: the record it creates, how each refusal
// and each end of a run reaches the host as the session-end record and exit status, the score
// sending driven over the event bus, and the warning canvas's countdown.
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "engine/Time.h"
#include "script/EventManager.h"

namespace qel {
namespace {

using testing::Reply;

// Plays whole sessions through the controller: a launch message is stored, the scene is built,
// frames are pumped, and the test checks the platform's requests, the session-end record and the
// exit status. Launched covers the common start up to the loaded content; after it, scores and the
// end of the run are driven by events, in the order the content would raise them. Answers other
// than an accepted record have to be queued before the request they are meant for. The listener
// component here only stores the exam data it is handed, in a vector the test owns.
struct ExamDataListener : engine::Component {
    QEL_CLASS(ExamDataListener, (engine::Component), (), (), ())
    std::vector<nlohmann::ordered_json>* got = nullptr;
    void Take(const nlohmann::ordered_json& jo) { got->push_back(jo); }
};

class SessionFlow : public testing::ControllerFixture {
protected:
    // A launched session whose record was accepted (record id 77).
    HttpController& Launched()
    {
        MessageData::receiveData = LaunchMessageFor(platform.Url());
        HttpController& controller = BuildMainScene();
        PumpUntil([this] { return !loadedCases.empty(); });
        return controller;
    }
};

TEST_F(SessionFlow, ALaunchCreatesTheRecordThenStartsTheContent)
{
    std::vector<std::string> warnings;
    // Has to be in place before the launch, during which the warning is logged. The filter keeps
    // unrelated log lines out of the exact comparison below.
    const engine::ScopedLogListener listener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning && text.find("plain http") != std::string_view::npos)
            warnings.emplace_back(text);
    });
    HttpController& controller = Launched();
    // The content base on another machine travels in clear; the platform stand-in is this machine.
    EXPECT_EQ(warnings, std::vector<std::string>{"the content base http://cdn.test is plain http: the content and its "
                                                 "scripts travel in clear, and anyone on the way can read or change them; "
                                                 "use https"});
    const auto requests = platform.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/training-project/31/record/2");
    EXPECT_TRUE(requests[0].signatureHeld);
    EXPECT_EQ(loadedCases, std::vector<std::string>{"MT0002"});
    EXPECT_EQ(modules, std::vector<std::int32_t>{2});
    EXPECT_EQ(SessionHandOff::HotfixResUrl, "http://cdn.test/content");
    // The id from the platform's answer becomes the id of the score request, which later fills the
    // route /training-project/record/77.
    EXPECT_EQ(controller.putRequest->ID, "77");
    // The launch uses the message up, so a later Initialize finds none.
    EXPECT_FALSE(MessageData::receiveData);
    EXPECT_FALSE(controller.examInfo);
}

TEST_F(SessionFlow, RefusedRecordsEndTheSessionWithTheirTypeAndMessage)
{
    const struct {
        Reply reply;
        int type;
        int status;
        std::string message;
    } cases[] = {
        {{200, R"({"code":700,"message":"令牌失效"})"}, 3, SessionEnd::TokenRefused, "令牌失效"},
        {{200, R"({"code":500,"message":"平台忙"})"}, 4, SessionEnd::PlatformError, "平台忙"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        // Each case ends in a quit, so each gets a runtime of its own with its own quit state and
        // exit code.
        engine::Runtime local{{.clock = engine::ClockMode::FixedStep, .dataDir = dataDir}};
        local.Scenes().SetSceneSource(ReceivingSceneOnly);
        // The end lines and the stored session-end record live outside the local runtime. Left as
        // they were, the first case's record would be counted in the second.
        endLines.clear();
        MessageData::sendData.reset();
        platform.Queue(c.reply);
        MessageData::receiveData = LaunchMessageFor(platform.Url());
        BuildMainScene();
        engine::testing::PumpUntil(local, [&local] { return local.QuitRequested(); });
        EXPECT_EQ(local.ExitCode(), c.status);
        // The record carries the refusal's type, the session id from the launch message and the
        // platform's text unchanged.
        EXPECT_EQ(OnlyEndRecord(), (nlohmann::ordered_json{{"type", c.type}, {"id", "31"}, {"data", c.message}}));
        EXPECT_TRUE(loadedCases.empty());
    }
    EXPECT_EQ(releases, 2);
}

// One launch that must fail. The name becomes part of the test's name, so it has to be unique and
// made of letters and digits only.
struct Unstartable {
    const char* name;
    bool withMessage;
    int module;
    std::string modelUrl; // the launch message's animationModelUrl, or empty to keep the usual one
};

class UnstartableLaunches : public testing::ControllerFixture, public ::testing::WithParamInterface<Unstartable> {
protected:
    std::string Message() const
    {
        std::string message = LaunchMessageFor(platform.Url(), GetParam().module);
        const std::string usual = "http://cdn.test/content/MT0002";
        // The usual address has to occur in the message: if it did not, find would give npos and
        // replace would throw, which fails the test instead of leaving the launch startable.
        if (!GetParam().modelUrl.empty())
            message.replace(message.find(usual), usual.size(), GetParam().modelUrl);
        return message;
    }
};

// A launch that cannot become a session tells the learner on the warning canvas, which counts
// down and quits; nothing reaches the platform. Without a message the scene asks for one.
TEST_P(UnstartableLaunches, ShowTheWarningAndQuit)
{
    if (GetParam().withMessage)
        MessageData::receiveData = Message();
    BuildMainScene();
    // Set after the scene is built, because startParam belongs to it, and before the first frame
    // is pumped.
    startParam->UseURL = true;
    PumpUntilQuit();
    EXPECT_EQ(runtime.ExitCode(), SessionEnd::WarningQuit);
    EXPECT_EQ(warning->txt_Info->text, HttpController::NoSessionText);
    EXPECT_TRUE(platform.Requests().empty());
    EXPECT_TRUE(loadedCases.empty());
}

// Each row breaks one thing: no message at all, a module number without a route, or a model
// address too short to use. The lambda turns the row's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Launches, UnstartableLaunches,
                         ::testing::Values(Unstartable{"UseUrlWithoutMessage", false, 1, ""},
                                           Unstartable{"ModuleWithoutRoute", true, 7, ""},
                                           Unstartable{"ModelUrlTooShort", true, 1, "/MT0002"}),
                         [](const ::testing::TestParamInfo<Unstartable>& launch) { return std::string(launch.param.name); });

TEST_F(SessionFlow, ScoresGoToTheRecordsRouteAndAnArmedNormalEndFollows)
{
    Launched();
    // The order matters: the first event stores the scores, the second sends them, and the third
    // arms the normal end before the answer has been handled. The session then ends once the
    // sending is accepted.
    EventManager::ExecuteEvent("GetScoreData", nlohmann::ordered_json::parse(R"({"steps": [{"name": "Step one", "score": 5}]})"));
    EventManager::ExecuteEvent("SendScoreData");
    EventManager::ExecuteEvent("PutEndQuit");
    PumpUntilQuit();
    const auto requests = platform.Requests();
    // The first request is the launch's record and the second the scores.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].path, "/training-project/record/77");
    EXPECT_EQ(requests[1].body, R"({"steps":[{"name":"Stepone","score":5}]})");
    EXPECT_TRUE(requests[1].signatureHeld);
    // Type 1 is the normal end. It has no message to pass on, so data is null.
    EXPECT_EQ(OnlyEndRecord(), (nlohmann::ordered_json{{"type", 1}, {"id", "31"}, {"data", nullptr}}));
    EXPECT_EQ(runtime.ExitCode(), SessionEnd::NormalEnd);
}

TEST_F(SessionFlow, AcceptedScoresWithoutTheArmedEndKeepTheSessionRunning)
{
    Launched();
    EventManager::ExecuteEvent("GetScoreData", nlohmann::ordered_json{{"score", 1}});
    EventManager::ExecuteEvent("SendScoreData");
    // This wait ends when the request has arrived at the platform. The frames after it give a quit
    // that should not come the chance to show.
    PumpUntil([this] { return platform.Requests().size() == 2; });
    for (int i = 0; i < 30; ++i)
        runtime.Frame();
    EXPECT_FALSE(runtime.QuitRequested());
    EXPECT_TRUE(endLines.empty());
}

TEST_F(SessionFlow, SendingScoresWithoutARecordIsAForcedEnd)
{
    Launched();
    // No GetScoreData went before, so there is nothing to send: the request count stays at the
    // launch's one and the session ends with type 0.
    EventManager::ExecuteEvent("SendScoreData");
    PumpUntilQuit();
    EXPECT_EQ(platform.Requests().size(), 1u);
    EXPECT_EQ(OnlyEndRecord(), (nlohmann::ordered_json{{"type", 0}, {"id", "31"}, {"data", nullptr}}));
    EXPECT_EQ(runtime.ExitCode(), SessionEnd::ForcedEnd);
}

TEST_F(SessionFlow, ARefusedScoreSendingShowsTheMessageAndCountsDownToTheQuit)
{
    Launched();
    // Queued only after the launch; earlier, the launch's own record request would have taken this
    // refusal.
    platform.Queue({200, R"({"code":9,"message":"成绩提交失败"})"});
    EventManager::ExecuteEvent("GetScoreData", nlohmann::ordered_json{{"score", 1}});
    EventManager::ExecuteEvent("SendScoreData");
    PumpUntil([this] { return warning->get_gameObject().get_activeSelf(); });
    EXPECT_EQ(warning->txt_Info->text, "成绩提交失败");
    EXPECT_EQ(warning->txt_Time->text, "2");
    // Starts with the text already on show, then adds an entry only when the text changes, so the
    // list holds each number once however many frames it stays.
    std::vector<std::string> shown{warning->txt_Time->text};
    const double shownAt = engine::Time::get_time();
    PumpUntil([&] {
        if (shown.back() != warning->txt_Time->text)
            shown.push_back(warning->txt_Time->text);
        return runtime.QuitRequested();
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
    // Measured in engine time and not by the wall clock: counting from 2 to 0 at one number a
    // second takes two seconds, give or take 0.1.
    EXPECT_NEAR(engine::Time::get_time() - shownAt, 2.0, 0.1);
    EXPECT_EQ(runtime.ExitCode(), SessionEnd::WarningQuit);
    EXPECT_TRUE(endLines.empty()); // this quit does not pass through the receiving scene
}

TEST_F(SessionFlow, ExamSessionsKeepTheExamTimingAndHandTheWholeAnswerOn)
{
    // currentTime comes as a string and the other times as numbers. Both forms have to end up as
    // numbers, which the checks on examInfo compare.
    platform.Queue({200, R"({"code":0,"message":"ok","data":{"id":"5","currentTime":"1700000000123",)"
                         R"("startTime":1700000000000,"endTime":1700003600000,"examDuration":60,"examStartTime":1700000000000}})"});
    MessageData::receiveData = LaunchMessageFor(platform.Url(), 3, 3);
    HttpController& controller = BuildMainScene();
    PumpUntil([this] { return !loadedCases.empty(); });
    ASSERT_TRUE(controller.examInfo);
    EXPECT_EQ(controller.examInfo->currentTime, 1700000000123);
    EXPECT_EQ(controller.examInfo->examDuration, 60);
    // An exam launch uses a route of its own, filled with the same session id 31.
    EXPECT_EQ(platform.Requests()[0].path, "/exam/31/record/");
    std::vector<nlohmann::ordered_json> handed;
    auto& listener = engine::GameObject::Create("Listener").AddComponent<ExamDataListener>();
    listener.got = &handed;
    // The controller answers StartSetExamData by raising SetExamData, so the listener has to be
    // registered before that event is executed.
    EventManager::RegisterEvent("SetExamData", Handler(listener, &ExamDataListener::Take));
    EventManager::ExecuteEvent("StartSetExamData");
    // The listener points to the local vector, so it is taken off the event before the vector goes
    // out of scope.
    EventManager::UnRegisterEvent("SetExamData", Handler(listener, &ExamDataListener::Take));
    ASSERT_EQ(handed.size(), 1u);
    // The message lies outside "data", so finding it shows that the whole answer was handed on and
    // not just the exam part.
    EXPECT_EQ(handed[0]["message"], "ok");
    EXPECT_EQ(handed[0]["data"]["examDuration"], 60);
}

TEST_F(SessionFlow, ASecondInitializeRegistersTheHandlersOnlyOnce)
{
    HttpController& controller = Launched();
    controller.Initialize(); // no message any more: the development start, which has no branch
    // Handlers registered twice would run twice for each of these events. The counts below allow
    // one score request besides the launch's, and one end record.
    EventManager::ExecuteEvent("GetScoreData", nlohmann::ordered_json{{"score", 1}});
    EventManager::ExecuteEvent("SendScoreData");
    EventManager::ExecuteEvent("PutEndQuit");
    PumpUntilQuit();
    EXPECT_EQ(platform.Requests().size(), 2u);
    EXPECT_EQ(endLines.size(), 1u);
}

} // namespace
} // namespace qel
