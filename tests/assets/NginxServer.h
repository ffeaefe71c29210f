// A static file server for end-to-end runs: nginx started as the current user on a free loopback
// port, serving one folder, with its configuration, pid file, temporary folders and logs in a
// folder of its own (nothing under /etc or /var is read or written). Owned by a test or a
// benchmark; stopped and reaped in the destructor. Not thread-safe: one owner thread.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qel::assets::testing {

class NginxServer {
public:
    static constexpr const char* Binary = "/usr/sbin/nginx";

    // Throws std::runtime_error, with nginx's error log, when the server does not come up.
    explicit NginxServer(std::filesystem::path root)
        : root_(std::filesystem::absolute(std::move(root))),
          home_(std::filesystem::temp_directory_path() / ("qel-nginx-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(home_ / "temp");
        // A port found free may be taken before nginx binds it: try a few.
        std::string problem;
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreePort();
            WriteConfiguration();
            problem = Launch();
            if (problem.empty())
                return;
        }
        const std::string log = ErrorLog();
        std::filesystem::remove_all(home_);
        throw std::runtime_error("NginxServer: " + problem + "\nnginx error log:\n" + log);
    }
    ~NginxServer()
    {
        if (pid_ > 0) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                std::cerr << "nginx stopped on its own; its error log:\n" << ErrorLog();
            } else {
                ::kill(pid_, SIGTERM);
                ::waitpid(pid_, nullptr, 0);
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = {}) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string ErrorLog() const { return ReadAll(home_ / "error.log"); }
    // One line per request: "<status> <request line>".
    std::string AccessLog() const { return ReadAll(home_ / "access.log"); }
    void PrintErrorLog() const { std::cerr << "nginx error log:\n" << ErrorLog(); }

private:
    static std::string ReadAll(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static int FreePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            throw std::runtime_error(std::string("NginxServer: no socket: ") + std::strerror(errno));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        ::close(fd);
        if (!bound)
            throw std::runtime_error(std::string("NginxServer: no free port: ") + std::strerror(errno));
        return ntohs(address.sin_port);
    }

    static bool Accepts(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return connected;
    }

    // One process without a master, so that nginx never changes user (it stays whoever runs
    // the test, root included) and ends with the signal it is sent.
    void WriteConfiguration() const
    {
        const std::string home = home_.string();
        std::ofstream(home_ / "nginx.conf")
            << "daemon off;\n"
               "master_process off;\n"
               "pid " << home << "/nginx.pid;\n"
               "error_log " << home << "/error.log info;\n"
               "events { worker_connections 1024; }\n"
               "http {\n"
               "  default_type application/octet-stream;\n"
               "  log_format brief '$status $request';\n"
               "  access_log " << home << "/access.log brief;\n"
               "  client_body_temp_path " << home << "/temp/body;\n"
               "  proxy_temp_path " << home << "/temp/proxy;\n"
               "  fastcgi_temp_path " << home << "/temp/fastcgi;\n"
               "  uwsgi_temp_path " << home << "/temp/uwsgi;\n"
               "  scgi_temp_path " << home << "/temp/scgi;\n"
               "  sendfile on;\n"
               "  tcp_nopush on;\n"
               "  keepalive_requests 100000;\n"
               "  server {\n"
               "    listen 127.0.0.1:" << port_ << ";\n"
               "    root " << root_.string() << ";\n"
               "  }\n"
               "}\n";
    }

    // Empty when nginx answers on the port; the problem otherwise (nginx reaped).
    std::string Launch()
    {
        const std::string conf = (home_ / "nginx.conf").string();
        const std::string prefix = home_.string() + "/";
        const std::string errorLog = (home_ / "error.log").string();
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error(std::string("NginxServer: cannot fork: ") + std::strerror(errno));
        if (pid_ == 0) {
            ::execl(Binary, Binary, "-p", prefix.c_str(), "-c", conf.c_str(), "-e", errorLog.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == 127
                    ? std::string("cannot run ") + Binary
                    : "nginx exited at start-up";
            }
            if (Accepts(port_))
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return "nginx did not answer on port " + std::to_string(port_) + " within 10 s";
    }

    std::filesystem::path root_;
    std::filesystem::path home_;
    int port_ = 0;
    pid_t pid_ = -1;
};

} // namespace qel::assets::testing
