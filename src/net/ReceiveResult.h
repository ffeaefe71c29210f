// What one receive on a packet-stream socket gave: bytes, the end of the stream, silence past the
// time limit, or an error. Returned by value by TcpClient and UdpSocket on the reading thread.
#pragma once

#include <cstddef>

namespace qel {

enum class ReceiveStatus {
    Received, // count bytes arrived (a UDP datagram may also be empty)
    Closed,   // the peer closed the connection, or the socket was closed here
    TimedOut, // nothing arrived within the time limit
    Failed,   // the system reported an error (error holds errno)
};

struct ReceiveResult {
    ReceiveStatus status = ReceiveStatus::Failed;
    std::size_t count = 0;
    int error = 0;
};

} // namespace qel
