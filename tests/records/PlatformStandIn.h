// A stand-in for the training platform on 127.0.0.1 (an in-process HTTP server): it checks every
// request's headers and signature the way the platform does, records what it received, and
// answers from a script of replies (then with a default accepting one). A request whose headers or
// signature do not hold is answered with the signature-failure message. Handlers run on the
// server's thread; the records are read by the test once the frames have run.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../engine/web/LocalServer.h"
#include "SigningRule.h"

namespace qel::testing {

struct Reply {
    int status = 200;
    std::string body;
    double delaySeconds = 0;
};

struct Received {
    std::string method;
    std::string path;
    std::string body;
    std::string timestamp;
    bool signatureHeld = false;
    std::string problem; // what was wrong with the headers, empty when nothing
};

class PlatformStandIn {
public:
    static constexpr const char* AcceptedRecord = R"({"code":0,"message":"ok","data":{"id":77}})";

    PlatformStandIn(std::string token, std::string key, std::string institutionNo)
        : token_(std::move(token)), key_(std::move(key)), institutionNo_(std::move(institutionNo))
    {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server_.Server().Post(".*", handler);
        server_.Server().Put(".*", handler);
        server_.Server().Get(".*", handler);
        server_.Start();
    }

    std::string Url() const { return server_.Url(""); }

    void Queue(Reply reply)
    {
        std::lock_guard lock(mutex_);
        replies_.push_back(std::move(reply));
    }

    std::vector<Received> Requests() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    std::string Problem(const httplib::Request& req) const
    {
        const std::string expectedAuthorization = token_.empty() ? "" : "Bearer " + token_;
        if (req.get_header_value("Authorization") != expectedAuthorization)
            return "Authorization";
        if (req.get_header_value("Content-Type") != "application/json")
            return "Content-Type";
        if (req.get_header_value("vexal-No") != institutionNo_)
            return "vexal-No";
        if (req.get_header_value("vexal-platform") != "Android")
            return "vexal-platform";
        if (req.get_header_value("vexal-timestamp").empty())
            return "vexal-timestamp";
        return {};
    }

    void Handle(const httplib::Request& req, httplib::Response& res)
    {
        Received got{req.method, req.path, req.body, req.get_header_value("vexal-timestamp")};
        got.problem = Problem(req);
        got.signatureHeld = req.get_header_value("vexal-sign") == ExpectedSignature(token_, req.body, key_, got.timestamp);
        Reply reply{200, AcceptedRecord};
        {
            std::lock_guard lock(mutex_);
            received_.push_back(got);
            if (!replies_.empty()) {
                reply = std::move(replies_.front());
                replies_.pop_front();
            }
        }
        if (!got.problem.empty() || !got.signatureHeld)
            reply = Reply{200, R"({"code":401,"message":"签名验证失败"})"};
        if (reply.delaySeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(reply.delaySeconds));
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    }

    std::string token_;
    std::string key_;
    std::string institutionNo_;
    mutable std::mutex mutex_;
    std::deque<Reply> replies_;
    std::vector<Received> received_;
    engine::testing::LocalServer server_;
};

} // namespace qel::testing
