// A bare HTTP listener on 127.0.0.1 that records requests exactly as they arrive on the wire:
// the method as sent (any name), the target, the headers in their order and the body (also on a
// GET), then answers every one with a fixed reply and closes. For what a general HTTP server
// hides: header order, unusual verbs and bodies on GET. Serves on its own thread; stops and joins
// in its destructor.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qel::testing {

// Accepts TCP connections one at a time, takes each request apart by hand and keeps the parts for
// the test to read. The constructor opens the listener and starts a thread that runs Serve, which
// reads a request, records it and only then answers. The list of requests is shared between that
// thread and the test, so both sides reach it under the mutex. The destructor raises a flag that
// Serve looks at between connections.
struct WireRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Names are compared exactly, case included, and the first match wins. A missing header and an
    // empty one both give an empty string.
    std::string Header(const std::string& name) const
    {
        for (const auto& [n, v] : headers)
            if (n == name)
                return v;
        return {};
    }
};

class WireRecorder {
public:
    explicit WireRecorder(std::string replyBody = R"({"code":0,"data":{"id":5}})") : reply_(std::move(replyBody))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the system for any free one. getsockname below then writes the
        // chosen port back into this address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("WireRecorder: cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        // Started last, when the socket listens and the port is known. thread_ is also the last
        // member, so what Serve uses is built before it.
        thread_ = std::thread([this] { Serve(); });
    }
    // A copy would share the socket, and the thread holds this object's address.
    WireRecorder(const WireRecorder&) = delete;
    WireRecorder& operator=(const WireRecorder&) = delete;
    ~WireRecorder()
    {
        // The order matters: the flag ends the loop, join waits for it, and only then is the
        // socket closed, so Serve never polls a closed descriptor.
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Returns a copy, so the caller can read it while the thread goes on recording.
    std::vector<WireRequest> Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve()
    {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The timeout of 20 ms lets the loop see the stop flag even when nobody connects.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                continue;
            // Recorded before the answer goes out, so a client that has its reply can rely on the
            // request being in the list.
            Record(ReadRequest(connection));
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                       std::to_string(reply_.size()) + "\r\nConnection: close\r\n\r\n" + reply_;
            (void)!::write(connection, answer.data(), answer.size());
            ::close(connection);
        }
    }

    static WireRequest ReadRequest(int connection)
    {
        std::string data;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        while (headEnd == std::string::npos) {
            const ssize_t got = ::read(connection, buffer, sizeof(buffer));
            // A connection that ends before its head is complete gives an empty request, which
            // Serve still records.
            if (got <= 0)
                return {};
            data.append(buffer, static_cast<std::size_t>(got));
            // Searches the whole text again, because the blank line may be split between two
            // reads.
            headEnd = data.find("\r\n\r\n");
        }
        WireRequest request;
        std::size_t lineStart = data.find("\r\n");
        const std::string requestLine = data.substr(0, lineStart);
        request.method = requestLine.substr(0, requestLine.find(' '));
        // The target lies between the first and the last space. In "GET /v HTTP/1.1" the last
        // space is at 6, so 6 - 3 - 1 = 2 characters are taken from position 4: "/v".
        request.target = requestLine.substr(request.method.size() + 1, requestLine.rfind(' ') - request.method.size() - 1);
        std::size_t contentLength = 0;
        // The last header's line end is headEnd itself, so stepping two past it ends the loop.
        for (lineStart += 2; lineStart < headEnd;) {
            const std::size_t lineEnd = data.find("\r\n", lineStart);
            const std::string line = data.substr(lineStart, lineEnd - lineStart);
            const std::size_t colon = line.find(':');
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.headers.emplace_back(line.substr(0, colon), value);
            if (line.substr(0, colon) == "Content-Length")
                contentLength = std::stoul(value);
            lineStart = lineEnd + 2;
        }
        // The reads may already have brought part of the body, or all of it, along with the head.
        // The loop below fetches only what Content-Length still lacks; without that header the
        // length stays 0 and nothing more is read.
        request.body = data.substr(headEnd + 4);
        while (request.body.size() < contentLength) {
            const ssize_t got = ::read(connection, buffer, sizeof(buffer));
            // A body cut short is kept as far as it came.
            if (got <= 0)
                break;
            request.body.append(buffer, static_cast<std::size_t>(got));
        }
        return request;
    }

    void Record(WireRequest request)
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<WireRequest> requests_;
    std::thread thread_;
};

} // namespace qel::testing
