// A bound UDP socket of the packet stream, shared (by shared_ptr) between its owner and the reader
// that runs on it. Receiving happens on one thread at a time; sending and Close may come from any
// thread, and the datagrams of one send leave before those of another. Scripts reach Bind,
// LocalEndPoint and Close, each with a hot-patch slot.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "engine/Describe.h"
#include "lua/HotfixSlot.h"
#include "net/EndPoint.h"
#include "net/ReceiveResult.h"
#include "net/SocketHandle.h"

namespace qel {

class UdpSocket : public std::enable_shared_from_this<UdpSocket> {
    QEL_CLASS(UdpSocket, (), (Bind, get_LocalEndPoint, Close), (), ())
    QEL_HOTFIX_CLASS(UdpSocket)

    // Binds to local (port 0 takes a free port); throws naming the address.
    explicit UdpSocket(const EndPoint& local);
    // A shared socket bound to local, as scripts make one.
    static std::shared_ptr<UdpSocket> Bind(const EndPoint& local);

    const EndPoint& LocalEndPoint() const { return local; }
    EndPoint get_LocalEndPoint() const
    {
        QEL_HOTFIX(get_LocalEndPoint);
        return local;
    }

    // Receives one datagram into buffer and notes its sender. count is the datagram's full length,
    // which exceeds the buffer's size when the datagram did not fit (the rest is lost).
    ReceiveResult ReceiveFrom(std::span<std::uint8_t> buffer, std::optional<std::chrono::milliseconds> limit,
                              EndPoint& sender);
    // Sends bytes to point as consecutive datagrams of sliceLength bytes (the last holds the rest);
    // false when a datagram cannot be sent, and the remaining ones are dropped.
    bool SendTo(std::span<const std::uint8_t> bytes, std::size_t sliceLength, const EndPoint& point);
    // Stops the socket; a reader blocked on it sees its receive fail.
    void Close();

private:
    SocketHandle socket;
    EndPoint local;
    std::atomic<bool> closed{false};
    std::mutex sendMutex;
};

} // namespace qel
