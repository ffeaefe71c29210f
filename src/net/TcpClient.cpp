/*
 * Connects, reads and writes one TCP stream, reporting a broken connection through results and the
 * connected flag, not exceptions. Receive waits for readability first and then reads, while Send
 * cuts its bytes into slices that WriteAll pushes out completely. Both clear the flag when the
 * connection fails, and readers test it to decide whether to go on.
 */
#include "net/TcpClient.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace qel {

std::shared_ptr<TcpClient> TcpClient::Connect(std::string_view host, std::uint16_t port)
{
    QEL_HOTFIX_STATIC(Connect, host, port);
    const EndPoint remote = EndPoint::Resolve(host, port);
    SocketHandle socket(remote.Family(), SOCK_STREAM, "a connection to " + remote.ToString());
    int rc;
    do
        rc = connect(socket.Descriptor(), remote.Native(), remote.NativeSize());
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        ThrowSystemError("cannot connect to " + remote.ToString());
    return std::make_shared<TcpClient>(std::move(socket), remote);
}

TcpClient::TcpClient(SocketHandle handle, const EndPoint& remotePoint)
    : socket(std::move(handle)), remote(remotePoint)
{
    // Slices are meant to leave as written, not to wait for each other.
    int on = 1;
    // The result is ignored because the stream still works without the option; slices may then
    // just be delayed or merged.
    setsockopt(socket.Descriptor(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

ReceiveResult TcpClient::Receive(std::span<std::uint8_t> buffer, std::optional<std::chrono::milliseconds> limit)
{
    for (;;) {
        switch (socket.WaitReadable(limit)) {
        // Silence leaves connected set, so the caller can still send a closing message.
        case WaitResult::TimedOut: return {ReceiveStatus::TimedOut, 0, 0};
        case WaitResult::Failed: connected = false; return {ReceiveStatus::Failed, 0, errno};
        case WaitResult::Ready: break;
        }
        // The buffer must hold at least one byte: with a size of 0 recv returns 0, which would be
        // taken for the peer closing.
        ssize_t count = recv(socket.Descriptor(), buffer.data(), buffer.size(), 0);
        if (count > 0)
            return {ReceiveStatus::Received, static_cast<std::size_t>(count), 0};
        if (count == 0) {
            connected = false;
            return {ReceiveStatus::Closed, 0, 0};
        }
        // An interrupted or empty read goes back to waiting, and the full limit starts again.
        if (errno != EINTR && errno != EAGAIN) {
            connected = false;
            return {ReceiveStatus::Failed, 0, errno};
        }
    }
}

bool TcpClient::Send(std::span<const std::uint8_t> bytes, std::size_t sliceLength)
{
    // A step of 0 would never advance the loop below.
    if (sliceLength == 0)
        throw std::invalid_argument("TCP send to " + remote.ToString() + " with a slice length of 0");
    std::lock_guard lock(sendMutex);
    // With 5 bytes and a slice length of 2, the writes hold 2, 2 and 1 bytes.
    for (std::size_t offset = 0; offset < bytes.size(); offset += sliceLength) {
        if (!WriteAll(bytes.subspan(offset, std::min(sliceLength, bytes.size() - offset)))) {
            connected = false;
            return false;
        }
    }
    return true;
}

bool TcpClient::WriteAll(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the process.
        ssize_t written = send(socket.Descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

void TcpClient::Close()
{
    QEL_HOTFIX(Close);
    // Cleared before the shutdown, so a reader woken by it already finds Connected() false.
    connected = false;
    socket.Shutdown();
}

} // namespace qel
