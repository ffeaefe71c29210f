// The score sending of a launched session against the platform stand-in when the network fails:
// transport faults are sent again after 1, 2 and 4 seconds of game time, refusals with a JSON
// answer and signature repeats keep their own paths, and the record's copy in the data folder
// lives from the first sending until the platform accepts it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "engine/Time.h"
#include "script/EventManager.h"

namespace qel {
namespace {

using testing::Reply;

constexpr const char* SignatureRefused = R"({"code":401,"message":"签名验证失败"})";
constexpr const char* RefusedAddress = "http://127.0.0.1:1";
constexpr const char* SentBody = R"({"steps":[{"name":"Stepone","score":5}]})";
constexpr double FramePeriod = 1.0 / 60; // the fixed step at the default frame rate

struct Sending {
    const char* name;
    std::vector<Reply> replies; // what the stand-in answers the score sendings, in order
    bool refusedConnection;     // the PUT goes to an address where nothing listens
    int attempts;
    std::vector<double> delays; // the wait before each repeat, in order
    std::string warning;        // what the warning canvas shows; empty: accepted
    std::string faultText;      // named by every retry warning
};

void PrintTo(const Sending& sending, std::ostream* out)
{
    *out << sending.name;
}

std::string FileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PutRetry : public testing::ControllerFixture, public ::testing::WithParamInterface<Sending> {
protected:
    struct Heard {
        double time;
        std::string text;
    };

    PutRetry()
        : listener_([this](engine::LogLevel level, std::string_view text) { Hear(level, text); })
    {
    }

    // A launched session with record 77 accepted, whose scores are then sent with the normal end armed.
    void SendScores()
    {
        MessageData::receiveData = LaunchMessageFor(platform.Url());
        HttpController& controller = BuildMainScene();
        PumpUntil([this] { return !loadedCases.empty(); });
        if (GetParam().refusedConnection)
            controller.putRequest->Url = RefusedAddress;
        putAddress_ = controller.putRequest->Url + "/training-project/record/77";
        for (const Reply& reply : GetParam().replies)
            platform.Queue(reply);
        EventManager::ExecuteEvent("GetScoreData",
                                   nlohmann::ordered_json::parse(R"({"steps": [{"name": "Step one", "score": 5}]})"));
        EventManager::ExecuteEvent("SendScoreData");
        EventManager::ExecuteEvent("PutEndQuit");
    }

    std::vector<testing::Received> Puts() const
    {
        std::vector<testing::Received> puts;
        for (const auto& request : platform.Requests())
            if (request.method == "PUT")
                puts.push_back(request);
        return puts;
    }

    std::filesystem::path KeptFile() const { return dataDir / "Records" / "77.json"; }

    // Each attempt logs its address as it goes out; each retry logs a warning as its wait begins.
    void Hear(engine::LogLevel level, std::string_view text)
    {
        if (level == engine::LogLevel::Info && !putAddress_.empty() && text == putAddress_) {
            sends.push_back({engine::Time::get_time(), std::string(text)});
            if (!keptAtFirstSend && std::filesystem::exists(KeptFile()))
                keptAtFirstSend = FileText(KeptFile());
        }
        if (level == engine::LogLevel::Warning && text.find("failed in transport") != std::string_view::npos)
            retries.push_back({engine::Time::get_time(), std::string(text)});
    }

    std::vector<Heard> sends;
    std::vector<Heard> retries;
    std::optional<std::string> keptAtFirstSend;

private:
    std::string putAddress_;
    engine::ScopedLogListener listener_;
};

TEST_P(PutRetry, SendsTheRecordUntilAnAnswerAndKeepsItsCopyUntilAccepted)
{
    const Sending& c = GetParam();
    SendScores();
    PumpUntilQuit();

    ASSERT_EQ(sends.size(), static_cast<std::size_t>(c.attempts));
    const auto puts = Puts();
    ASSERT_EQ(puts.size(), c.refusedConnection ? 0u : sends.size());
    for (const auto& put : puts) {
        EXPECT_EQ(put.path, "/training-project/record/77");
        EXPECT_EQ(put.body, SentBody);
        EXPECT_TRUE(put.signatureHeld);
    }

    ASSERT_EQ(retries.size(), c.delays.size());
    for (std::size_t i = 0; i < retries.size(); ++i) {
        SCOPED_TRACE(retries[i].text);
        EXPECT_NE(retries[i].text.find(fmt::format("attempt {} of 4", i + 1)), std::string::npos);
        EXPECT_NE(retries[i].text.find(c.faultText), std::string::npos);
        // The wait begins as the failure is read; the next attempt goes out in the frame it is over.
        const auto next = std::ranges::find_if(sends, [&](const Heard& send) { return send.time > retries[i].time; });
        ASSERT_NE(next, sends.end());
        const double waited = next->time - retries[i].time;
        EXPECT_GE(waited, c.delays[i] - 1e-9);
        EXPECT_LT(waited, c.delays[i] + 1.5 * FramePeriod);
    }

    ASSERT_TRUE(keptAtFirstSend) << "no copy of the record was kept when it was first sent";
    const auto kept = nlohmann::ordered_json::parse(*keptAtFirstSend);
    EXPECT_EQ(kept["recordId"], "77");
    EXPECT_EQ(kept["method"], "PUT");
    EXPECT_EQ(kept["url"], c.refusedConnection ? std::string(RefusedAddress) : platform.Url());
    EXPECT_EQ(kept["route"], "/training-project/record/77");
    EXPECT_EQ(kept["body"], SentBody);
    EXPECT_GT(kept["time"].get<std::int64_t>(), 1'600'000'000);
    EXPECT_EQ(keptAtFirstSend->find(testing::TestToken), std::string::npos);
    EXPECT_EQ(keptAtFirstSend->find(testing::TestKey), std::string::npos);

    if (c.warning.empty()) {
        EXPECT_EQ(runtime.ExitCode(), SessionEnd::NormalEnd);
        EXPECT_EQ(OnlyEndRecord()["type"], 1);
        EXPECT_FALSE(std::filesystem::exists(KeptFile()));
    } else {
        EXPECT_EQ(runtime.ExitCode(), SessionEnd::WarningQuit);
        EXPECT_TRUE(endLines.empty());
        if (c.refusedConnection)
            EXPECT_NE(warning->txt_Info->text.find(c.warning), std::string::npos) << warning->txt_Info->text;
        else
            EXPECT_EQ(warning->txt_Info->text, c.warning);
        EXPECT_EQ(FileText(KeptFile()), *keptAtFirstSend);
    }
}

const Reply Unavailable{503, "<html><body>Service Unavailable</body></html>"};
const Reply EmptyServerError{500, ""};
const Reply SignatureFailure{200, SignatureRefused};

INSTANTIATE_TEST_SUITE_P(
    Faults, PutRetry,
    ::testing::Values(
        Sending{"DownTwiceThenUp", {Unavailable, Unavailable}, false, 3, {1, 2}, "", "HTTP 503"},
        Sending{"EmptyServerErrorsThenUp", {EmptyServerError, EmptyServerError}, false, 3, {1, 2}, "", "HTTP 500"},
        Sending{"DownForEveryAttempt", {Unavailable, Unavailable, Unavailable, Unavailable}, false, 4, {1, 2, 4},
                "HTTP 503", "HTTP 503"},
        Sending{"RefusedForEveryAttempt", {}, true, 4, {1, 2, 4}, "127.0.0.1:1", "127.0.0.1:1"},
        Sending{"JsonRefusal", {{200, R"({"code":9,"message":"成绩提交失败"})"}}, false, 1, {}, "成绩提交失败", ""},
        Sending{"JsonRefusalWithServerError", {{500, R"({"code":500,"message":"服务器错误"})"}}, false, 1, {},
                "服务器错误", ""},
        Sending{"SignatureRepeatsUsedUp", {SignatureFailure, SignatureFailure, SignatureFailure, SignatureFailure},
                false, 4, {}, "签名验证失败", ""},
        Sending{"FaultThenSignatureRepeats", {Unavailable, SignatureFailure, SignatureFailure}, false, 4, {1}, "",
                "HTTP 503"},
        Sending{"SignatureRepeatThenFaults",
                {SignatureFailure, Unavailable, Unavailable, Unavailable, Unavailable}, false, 5, {1, 2, 4},
                "HTTP 503", "HTTP 503"}),
    [](const ::testing::TestParamInfo<Sending>& sending) { return std::string(sending.param.name); });

} // namespace
} // namespace qel
