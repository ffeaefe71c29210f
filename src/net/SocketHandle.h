// Owns one socket descriptor for TcpClient, TcpListener and UdpSocket: closes it when destroyed and
// waits for it to become readable with an optional time limit. Shutdown may be called from any
// thread to wake a reader blocked on the socket; the descriptor itself stays open until destruction,
// so that a blocked reader never sees a reused number.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "net/EndPoint.h"

namespace qel {

enum class WaitResult { Ready, TimedOut, Failed };

class SocketHandle {
public:
    // Creates a socket; throws naming what it was for.
    SocketHandle(int family, int type, const std::string& purpose);
    // Takes over an accepted descriptor.
    explicit SocketHandle(int descriptor) : fd(descriptor) {}
    ~SocketHandle();
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    SocketHandle(SocketHandle&& other) noexcept : fd(other.fd) { other.fd = -1; }
    SocketHandle& operator=(SocketHandle&&) = delete;

    int Descriptor() const { return fd; }
    // The address the socket is bound to; throws when the system cannot tell.
    EndPoint LocalEndPoint() const;
    // Without a limit it waits until data, the end of the stream or an error; errno is kept on Failed.
    WaitResult WaitReadable(std::optional<std::chrono::milliseconds> limit) const;
    void Shutdown() const;

private:
    int fd = -1;
};

// Throws std::system_error from errno with "<what>: <reason>".
[[noreturn]] void ThrowSystemError(const std::string& what);

} // namespace qel
