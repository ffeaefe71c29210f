/*
 * Makes the system calls behind one socket descriptor, throwing on failure except in the wait,
 * which returns a result and leaves errno to its caller.
 */
#include "net/SocketHandle.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qel {

void ThrowSystemError(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

SocketHandle::SocketHandle(int family, int type, const std::string& purpose)
    : fd(socket(family, type | SOCK_CLOEXEC, 0))
{
    if (fd < 0)
        ThrowSystemError("cannot create a socket for " + purpose);
}

SocketHandle::~SocketHandle()
{
    // A moved-from handle holds -1, so only the last holder closes the descriptor.
    if (fd >= 0)
        close(fd);
}

WaitResult SocketHandle::WaitReadable(std::optional<std::chrono::milliseconds> limit) const
{
    using Clock = std::chrono::steady_clock;
    // Fixed once, so that waits restarted after a signal share one limit instead of each getting a
    // full one.
    const auto deadline = limit ? Clock::now() + *limit : Clock::time_point::max();
    for (;;) {
        int timeout = -1;
        if (limit) {
            // Rounding up keeps 0.4 ms from becoming 0 and timing out early. The clamp below
            // matters because poll takes a negative timeout as no limit at all.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd entry{fd, POLLIN, 0};
        int rc = poll(&entry, 1, timeout);
        if (rc > 0)
            return WaitResult::Ready;
        if (rc == 0)
            return WaitResult::TimedOut;
        if (errno != EINTR)
            return WaitResult::Failed;
    }
}

EndPoint SocketHandle::LocalEndPoint() const
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        ThrowSystemError("cannot read the local address of a socket");
    return EndPoint::FromNative(reinterpret_cast<sockaddr*>(&address), size);
}

void SocketHandle::Shutdown() const
{
    // An unconnected datagram socket reports ENOTCONN but is still woken, which is all we need.
    shutdown(fd, SHUT_RDWR);
}

} // namespace qel
