#include "engine/web/WebRequest.h"

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FramePump.h"
#include "LocalServer.h"
#include "engine/Runtime.h"

namespace qel::engine {
namespace {

using testing::LocalServer;
using testing::PumpResult;
using testing::PumpUntil;

std::string Pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& http = server.Server();
        http.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Kind", "plain");
            res.set_content("hello", "text/plain");
        });
        http.Get("/big", [this](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/octet-stream"); });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Method", req.method);
            res.set_header("X-First", req.get_header_value("X-First"));
            res.set_header("X-Second", req.get_header_value("X-Second"));
            res.set_content(req.body, "application/octet-stream");
        };
        http.Post("/echo", echo);
        http.Put("/echo", echo);
        http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            res.set_content("late", "text/plain");
        });
        // Sends a first piece, then nothing for three seconds.
        http.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) {
                    sink.write(std::string(10, 'x').data(), 10);
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::seconds(3));
                return false;
            });
        });
        server.Start();
    }

    std::string big = Pattern(300'000);
    LocalServer server;
    Runtime runtime{{.clock = ClockMode::FixedStep}};
};

TEST_F(WebRequestTest, GetAnswersInMemoryWithStatusAndHeaders)
{
    auto task = WebRequest::Get(server.Url("/text")).Send();
    const WebResult result = PumpResult(runtime, task);
    EXPECT_TRUE(result.Succeeded()) << result.Describe();
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(result.body, "hello");
    EXPECT_EQ(result.Header("x-kind"), "plain");
}

TEST_F(WebRequestTest, ErrorStatusIsAnAnswerNotATransportError)
{
    auto task = WebRequest::Get(server.Url("/missing")).Send();
    const WebResult result = PumpResult(runtime, task);
    EXPECT_EQ(result.error, WebError::None);
    EXPECT_EQ(result.statusCode, 404);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Describe(), "HTTP 404");
}

TEST_F(WebRequestTest, PostAndPutSendRawBodiesAndCustomHeaders)
{
    const std::string body("raw\0bytes\xff", 10);
    for (auto method : {WebRequest::Method::Post, WebRequest::Method::Put}) {
        WebRequest request(method, server.Url("/echo"));
        request.SetBody(body).SetHeader("X-First", "1").SetHeader("X-Second", "two");
        auto task = request.Send();
        const WebResult result = PumpResult(runtime, task);
        ASSERT_TRUE(result.Succeeded()) << result.Describe();
        EXPECT_EQ(result.body, body);
        EXPECT_EQ(result.Header("X-Method"), method == WebRequest::Method::Post ? "POST" : "PUT");
        EXPECT_EQ(result.Header("X-First"), "1");
        EXPECT_EQ(result.Header("X-Second"), "two");
    }
}

TEST_F(WebRequestTest, HeadGivesHeadersWithoutBody)
{
    auto task = WebRequest::Head(server.Url("/big")).Send();
    const WebResult result = PumpResult(runtime, task);
    ASSERT_TRUE(result.Succeeded()) << result.Describe();
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(result.Header("Content-Length"), std::to_string(big.size()));
}

TEST_F(WebRequestTest, CallbackFormAnswersOnTheMainThread)
{
    std::optional<WebResult> answer;
    std::thread::id thread;
    WebRequest::Get(server.Url("/text")).Send([&](WebResult result) {
        thread = std::this_thread::get_id();
        answer = std::move(result);
    });
    PumpUntil(runtime, [&] { return answer.has_value(); });
    EXPECT_EQ(answer->body, "hello");
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(WebRequestTest, RangeAsksForPartOfTheBody)
{
    auto task = WebRequest::Get(server.Url("/big")).SetRange(1000, 1999).Send();
    const WebResult result = PumpResult(runtime, task);
    EXPECT_EQ(result.statusCode, 206);
    EXPECT_EQ(result.body, big.substr(1000, 1000));

    auto tail = WebRequest::Get(server.Url("/big")).SetRange(299'990).Send();
    EXPECT_EQ(PumpResult(runtime, tail).body, big.substr(299'990));
}

struct RecordingHandler : DownloadHandler {
    void ReceiveHead(const WebResponseHead& head) override
    {
        calls.push_back("head");
        status = head.statusCode;
        length = head.contentLength;
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
    }
    bool ReceiveData(std::span<const std::byte> chunk) override
    {
        if (calls.empty() || calls.back() != "data")
            calls.push_back("data");
        data.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        return stopAfter == 0 || data.size() < stopAfter;
    }
    void Complete(const WebResult& result) override
    {
        calls.push_back("complete");
        error = result.error;
    }

    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> calls;
    long status = 0;
    std::int64_t length = 0;
    std::string data;
    std::size_t stopAfter = 0;
    WebError error = WebError::Transfer;
};

TEST_F(WebRequestTest, DownloadHandlerReceivesLengthChunksAndCompletionInOrder)
{
    auto handler = std::make_shared<RecordingHandler>();
    auto task = WebRequest::Get(server.Url("/big")).SetDownloadHandler(handler).Send();
    const WebResult result = PumpResult(runtime, task);
    EXPECT_TRUE(result.Succeeded()) << result.Describe();
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"head", "data", "complete"}));
    EXPECT_EQ(handler->status, 200);
    EXPECT_EQ(handler->length, static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(handler->data, big);
    EXPECT_EQ(handler->error, WebError::None);
}

TEST_F(WebRequestTest, DownloadHandlerCanStopTheTransfer)
{
    auto handler = std::make_shared<RecordingHandler>();
    handler->stopAfter = 1;
    auto task = WebRequest::Get(server.Url("/big")).SetDownloadHandler(handler).Send();
    const WebResult result = PumpResult(runtime, task);
    EXPECT_EQ(result.error, WebError::Stopped);
    EXPECT_EQ(handler->calls.back(), "complete");
    EXPECT_LT(handler->data.size(), big.size());
}

// Sent from another thread and delivered on the network thread: the data and the completion come
// while no frame runs, all on the one network thread.
TEST_F(WebRequestTest, ARequestDeliveredOnTheNetworkThreadNeedsNoFrames)
{
    struct Handler : DownloadHandler {
        bool ReceiveData(std::span<const std::byte> chunk) override
        {
            data.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
            threads.insert(std::this_thread::get_id());
            return true;
        }
        std::string data;
        std::set<std::thread::id> threads;
    };
    auto handler = std::make_shared<Handler>();
    std::promise<WebResult> done;
    std::thread::id doneOn;
    std::thread sender([&] {
        WebRequest::Get(server.Url("/big")).DeliverOnNetworkThread().SetDownloadHandler(handler).Send([&](WebResult result) {
            doneOn = std::this_thread::get_id();
            done.set_value(std::move(result));
        });
    });
    const std::thread::id senderId = sender.get_id();
    sender.join();
    auto answer = done.get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const WebResult result = answer.get();
    EXPECT_TRUE(result.Succeeded()) << result.Describe();
    EXPECT_EQ(handler->data, big);
    EXPECT_EQ(handler->threads, std::set<std::thread::id>{doneOn});
    EXPECT_NE(doneOn, std::this_thread::get_id());
    EXPECT_NE(doneOn, senderId);
}

TEST_F(WebRequestTest, AnAnswerLargerThanItsLimitIsRefused)
{
    auto refused = WebRequest::Get(server.Url("/big")).SetMaxBodySize(1000).Send();
    const WebResult tooLarge = PumpResult(runtime, refused);
    EXPECT_EQ(tooLarge.error, WebError::TooLarge);
    EXPECT_TRUE(tooLarge.body.empty());
    EXPECT_NE(tooLarge.Describe().find("larger than 1000 bytes"), std::string::npos) << tooLarge.Describe();
    auto exact = WebRequest::Get(server.Url("/big")).SetMaxBodySize(big.size()).Send();
    EXPECT_EQ(PumpResult(runtime, exact).body, big);
}

TEST_F(WebRequestTest, ProgressNeverGoesBackAndEndsAtTheTotal)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    auto task = WebRequest::Get(server.Url("/big"))
                    .SetProgressCallback([&](std::int64_t now, std::int64_t total) { seen.emplace_back(now, total); })
                    .Send();
    ASSERT_TRUE(PumpResult(runtime, task).Succeeded());
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i].first, seen[i - 1].first);
    EXPECT_EQ(seen.back().first, static_cast<std::int64_t>(big.size()));
}

TEST_F(WebRequestTest, TimeLimitsEndSlowAndStalledTransfers)
{
    auto slow = WebRequest::Get(server.Url("/slow")).SetTimeout(0.3).Send();
    const WebResult late = PumpResult(runtime, slow);
    EXPECT_EQ(late.error, WebError::Timeout) << late.errorText;
    EXPECT_NE(late.errorText.find("/slow"), std::string::npos);

    auto stalled = WebRequest::Get(server.Url("/stall")).SetIdleTimeout(1).Send();
    EXPECT_EQ(PumpResult(runtime, stalled).error, WebError::Timeout);
}

TEST_F(WebRequestTest, AbortEndsARequestInFlight)
{
    auto request = WebRequest::Get(server.Url("/slow"));
    auto task = request.Send();
    runtime.Frame();
    request.Abort();
    EXPECT_EQ(PumpResult(runtime, task, 2).error, WebError::Aborted);
}

TEST_F(WebRequestTest, UnreachableServerIsAConnectError)
{
    LocalServer closed; // bound then stopped: nothing listens on its port any more
    closed.Start();
    const std::string url = closed.Url("/");
    closed.Server().stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto task = WebRequest::Get(url).SetTimeout(5).Send();
    EXPECT_EQ(PumpResult(runtime, task).error, WebError::Connect);
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreAccepted)
{
    auto task = WebRequest::Get("file:///etc/passwd").Send();
    const WebResult result = PumpResult(runtime, task);
    EXPECT_EQ(result.error, WebError::Transfer);
    EXPECT_TRUE(result.body.empty());
}

TEST_F(WebRequestTest, ARequestIsSentOnce)
{
    auto request = WebRequest::Get(server.Url("/text"));
    auto task = request.Send();
    EXPECT_THROW(request.SetHeader("X", "y"), std::logic_error);
    EXPECT_THROW(request.Send(), std::logic_error);
    PumpResult(runtime, task);
}

} // namespace
} // namespace qel::engine
