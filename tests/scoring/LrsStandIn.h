// A learning record store on 127.0.0.1 (an in-process HTTP server) for the statement batches: it
// checks the version header, the authorisation and every statement (by the standard's rules, and
// the actor, verb, object and timestamp each must have), records what it received, and answers
// from a script of replies, then accepts with the statements' ids. A DroppingPeer accepts
// connections and closes them unanswered. Handlers run on the servers' threads.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../engine/web/LocalServer.h"
#include "XapiValidator.h"

namespace qel::testing {

// One request as it arrived. An empty list of problems means it passed the checks; a body that is
// not JSON leaves a discarded value in statements.
struct LrsReceived {
    std::string path;
    nlohmann::ordered_json statements;
    std::vector<std::string> problems;
};

class LrsStandIn {
public:
    explicit LrsStandIn(std::string authorization) : authorization_(std::move(authorization))
    {
        // Set before the server starts, so the first request already finds its handler. Any path
        // is accepted and just recorded; judging it is left to the test.
        server_.Server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        server_.Start();
    }

    std::string Url() const { return server_.Url("/xapi"); }

    // Replies are used up one per request, in the order queued. They go out whether or not the
    // request had problems, and the request is recorded either way.
    void Queue(int status, std::string body)
    {
        std::lock_guard lock(mutex_);
        replies_.emplace_back(status, std::move(body));
    }

    // Returns a copy, so a test can look through it without the lock while handlers go on adding.
    std::vector<LrsReceived> Requests() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res)
    {
        // Parsing without exceptions: a malformed body becomes a discarded value, which the array
        // check below reports as a problem.
        LrsReceived received{req.path, nlohmann::ordered_json::parse(req.body, nullptr, false), {}};
        if (req.get_header_value("X-Experience-API-Version") != "1.0.3")
            received.problems.push_back("X-Experience-API-Version");
        if (req.get_header_value("Authorization") != authorization_)
            received.problems.push_back("Authorization");
        if (req.get_header_value("Content-Type") != "application/json")
            received.problems.push_back("Content-Type");
        if (!received.statements.is_array() || received.statements.empty())
            received.problems.push_back("the body is not an array of statements");
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        // Anything but an array is replaced by an empty one, as a loop over a single object would
        // take its fields for statements.
        for (const auto& statement : received.statements.is_array() ? received.statements : nlohmann::ordered_json::array()) {
            for (const std::string& fault : XapiValidator::Faults(statement))
                received.problems.push_back(fault);
            for (const char* key : {"id", "actor", "verb", "object", "timestamp"})
                if (!statement.contains(key))
                    received.problems.push_back(std::string("no ") + key);
            // The first check guards the second: indexing a constant object needs the key to be
            // there.
            if (statement.contains("actor") && !statement["actor"].contains("account"))
                received.problems.push_back("no actor account");
            // A statement without an id adds an empty string, so the answer keeps one entry per
            // statement.
            ids.push_back(statement.value("id", ""));
        }
        // Taken only once the checks on local data are done. Recording and choosing the reply
        // share one lock, so with requests in parallel the first recorded also gets the first
        // reply.
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(received));
        if (!replies_.empty()) {
            // Copied, not referenced, because the next line destroys the front entry.
            const auto [status, body] = replies_.front();
            replies_.pop_front();
            res.status = status;
            res.set_content(body, "application/json");
            return;
        }
        res.set_content(ids.dump(), "application/json");
    }

    std::string authorization_;
    engine::testing::LocalServer server_;
    mutable std::mutex mutex_;
    std::deque<std::pair<int, std::string>> replies_;
    std::vector<LrsReceived> received_;
};

class DroppingPeer {
public:
    DroppingPeer()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, so the system picks a free one; getsockname then reads it back
        // for Url.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 8) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("DroppingPeer: no socket to listen on");
        port_ = ntohs(address.sin_port);
        // Started last, when the socket and port are settled.
        thread_ = std::thread([this] {
            while (!stop_) {
                const int connection = ::accept(socket_, nullptr, nullptr);
                if (connection < 0)
                    return;
                // A connection that comes in during shutdown is closed but not counted. Counting
                // comes before the close, so a client that sees its connection dropped is already
                // in the number.
                if (!stop_)
                    ++accepted_;
                ::close(connection);
            }
        });
    }
    ~DroppingPeer()
    {
        // Set before the shutdown that wakes the waiting accept, so the loop ends instead of
        // waiting again.
        stop_ = true;
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        // A thread that is still joinable when destroyed would end the program.
        thread_.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/xapi"; }
    int Accepted() const { return accepted_; }

private:
    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<int> accepted_ = 0;
    std::thread thread_;
};

} // namespace qel::testing
