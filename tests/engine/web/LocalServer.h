// An in-process HTTP server on 127.0.0.1 and an ephemeral port, for tests of the web layer:
// handlers are registered on Server() before Start(). Stops and joins in its destructor.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>

namespace qel::engine::testing {

class LocalServer {
public:
    // One request per connection: a kept-alive connection would hold stop() for its read time-out.
    LocalServer() { server_.set_keep_alive_max_count(1); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer()
    {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    httplib::Server& Server() { return server_; }

    void Start()
    {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("LocalServer: no port to bind");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace qel::engine::testing
