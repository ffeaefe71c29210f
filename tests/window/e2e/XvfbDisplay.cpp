/*
 * Finds the server binary on PATH, spawns it with one end of a pipe, and blocks in the constructor
 * until the display number comes back through that pipe. The number becomes the name and the
 * process-wide DISPLAY, so X clients have to connect after construction. The stored pid ties the
 * server's life to the object: the destructor terminates it and waits for it to exit.
 */
#include "XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace qel::window::test {
namespace {

std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        // Without a further colon, find gives npos, which is clamped to the length. For
        // "/usr/bin:/bin", start goes 0, 9, 14 and stops past length 13.
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, colon - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = colon + 1;
    }
    throw std::runtime_error(program + " is not installed (the xvfb package; scripts/setup.sh installs it)");
}

// How long Xvfb may take to say which display it took.
constexpr int StartTimeoutMs = 20000;

} // namespace

XvfbDisplay::XvfbDisplay(int width, int height)
{
    const std::string xvfb = FindOnPath("Xvfb");
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("Xvfb: no pipe for its display number");
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {xvfb, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // These pointers refer into args, which must stay unchanged until the spawn.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        throw std::runtime_error("Xvfb (" + xvfb + ") cannot be started");
    }
    pollfd ready{fds[0], POLLIN, 0};
    std::string number;
    char c = 0;
    // With the parent's write end closed, a server that exits early gives end-of-file here instead
    // of a full wait.
    while (::poll(&ready, 1, StartTimeoutMs) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    // A throwing constructor never runs the destructor, so the child is stopped and reaped here.
    if (number.empty()) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("Xvfb did not name its display within 20 s");
    }
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay()
{
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

} // namespace qel::window::test
