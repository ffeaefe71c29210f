/*
 * Wraps a bound datagram socket with a blocking receive, a sliced send and a close that ends the
 * receive. ReceiveFrom waits for the socket, then looks at the closed flag before and after
 * reading. Close sets that flag first and shuts the socket down second, so a woken reader can tell
 * closing from data. Senders take turns through sendMutex, which receiving does not touch.
 */
#include "net/UdpSocket.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <sys/socket.h>

namespace qel {

UdpSocket::UdpSocket(const EndPoint& wanted)
    : socket(wanted.Family(), SOCK_DGRAM, "UDP on " + wanted.ToString())
{
    if (bind(socket.Descriptor(), wanted.Native(), wanted.NativeSize()) != 0)
        ThrowSystemError("cannot bind a UDP socket to " + wanted.ToString());
    // Read back after the bind, because with port 0 the system picks the port and wanted does not
    // hold it.
    local = socket.LocalEndPoint();
}

ReceiveResult UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer, std::optional<std::chrono::milliseconds> limit,
                                     EndPoint& sender)
{
    // An interrupted or empty-handed receive starts over, and the wait then gets the whole limit
    // again.
    for (;;) {
        switch (socket.WaitReadable(limit)) {
        case WaitResult::TimedOut: return {ReceiveStatus::TimedOut, 0, 0};
        case WaitResult::Failed: return {ReceiveStatus::Failed, 0, errno};
        case WaitResult::Ready: break;
        }
        if (closed)
            return {ReceiveStatus::Closed, 0, 0};
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        // MSG_TRUNC makes the result the datagram's real length even when it did not fit.
        ssize_t count = recvfrom(socket.Descriptor(), buffer.data(), buffer.size(), MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&address), &size);
        if (count >= 0) {
            // Close may come between the first check and the receive; a count of 0 would then pass
            // for an empty datagram.
            if (closed)
                return {ReceiveStatus::Closed, 0, 0};
            sender = EndPoint::FromNative(reinterpret_cast<sockaddr*>(&address), size);
            return {ReceiveStatus::Received, static_cast<std::size_t>(count), 0};
        }
        if (errno != EINTR && errno != EAGAIN)
            return {ReceiveStatus::Failed, 0, errno};
    }
}

bool UdpSocket::SendTo(std::span<const std::uint8_t> bytes, std::size_t sliceLength, const EndPoint& point)
{
    // A slice length of 0 would never advance the offset below.
    if (sliceLength == 0)
        throw std::invalid_argument("UDP send to " + point.ToString() + " with a slice length of 0");
    // Held across all slices, so that those of another send cannot get in between.
    std::lock_guard lock(sendMutex);
    // 2500 bytes in slices of 1000 leave as 1000, 1000 and 500; empty input sends nothing and
    // returns true.
    for (std::size_t offset = 0; offset < bytes.size(); offset += sliceLength) {
        const std::size_t length = std::min(sliceLength, bytes.size() - offset);
        ssize_t sent;
        do
            sent = sendto(socket.Descriptor(), bytes.data() + offset, length, 0, point.Native(), point.NativeSize());
        while (sent < 0 && errno == EINTR);
        if (sent != static_cast<ssize_t>(length))
            return false;
    }
    return true;
}

std::shared_ptr<UdpSocket> UdpSocket::Bind(const EndPoint& point)
{
    QEL_HOTFIX_STATIC(Bind, point);
    return std::make_shared<UdpSocket>(point);
}

void UdpSocket::Close()
{
    QEL_HOTFIX(Close);
    closed = true;
    socket.Shutdown();
}

} // namespace qel
