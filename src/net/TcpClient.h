// A connected TCP stream of the packet stream: made by Connect or by TcpListener, shared (by
// shared_ptr) between its owner and the readers that run on it. Receiving happens on one thread at a
// time; sending and Close may come from any thread, and a whole send goes out before another starts,
// so slices of two frames never interleave on the wire. Scripts reach Connect, Connected,
// RemoteEndPoint and Close, each with a hot-patch slot; the readers use the unpatched Connected().
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "engine/Describe.h"
#include "lua/HotfixSlot.h"
#include "net/EndPoint.h"
#include "net/ReceiveResult.h"
#include "net/SocketHandle.h"

namespace qel {

class TcpClient : public std::enable_shared_from_this<TcpClient> {
    QEL_CLASS(TcpClient, (), (Connect, get_Connected, get_RemoteEndPoint, Close), (), ())
    QEL_HOTFIX_CLASS(TcpClient)

    // Throws naming the end point when the connection cannot be made.
    static std::shared_ptr<TcpClient> Connect(std::string_view host, std::uint16_t port);

    // Takes a socket that is already connected to remote.
    TcpClient(SocketHandle socket, const EndPoint& remote);

    // True from the connection until Close, a failed send or receive, or the peer closing.
    bool Connected() const { return connected.load(); }
    const EndPoint& RemoteEndPoint() const { return remote; }
    bool get_Connected() const
    {
        QEL_HOTFIX(get_Connected);
        return Connected();
    }
    EndPoint get_RemoteEndPoint() const
    {
        QEL_HOTFIX(get_RemoteEndPoint);
        return remote;
    }

    // Waits for bytes (up to buffer's size) at most limit; no limit waits indefinitely.
    ReceiveResult Receive(std::span<std::uint8_t> buffer, std::optional<std::chrono::milliseconds> limit);
    // Writes bytes as consecutive writes of sliceLength bytes (the last holds the rest);
    // false when the connection fails, and what was not written is dropped.
    bool Send(std::span<const std::uint8_t> bytes, std::size_t sliceLength);
    // Ends the connection in both directions; a reader blocked on it sees the stream end.
    void Close();

private:
    bool WriteAll(std::span<const std::uint8_t> bytes);

    SocketHandle socket;
    EndPoint remote;
    std::atomic<bool> connected{true};
    std::mutex sendMutex;
};

} // namespace qel
