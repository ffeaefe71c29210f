// The loop of one UDP packet reader (started by PackStream::StartUdpResolving): receives datagrams,
// answers quit bodies, reports register bodies as links and hands other bodies to the message
// callback, until a receive fails. Shared by the job that runs it; lives on that worker's thread only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "net/PackStream.h"
#include "net/UdpSocket.h"

namespace qel {

class UdpPackReader {
public:
    // Throws when the socket is none or BufferSize is below 1.
    UdpPackReader(std::shared_ptr<UdpSocket> socket, Bytes ms, bool isServer, PackStream::UdpLinkCallback onLink,
                  PackStream::UdpMessageCallback onMessage, PackStream::EndCallback onEnd);

    // Reads until a receive fails (which includes closing the socket), then calls the end callback.
    void Run();

private:
    void Loop();
    void DeliverQueued(const EndPoint& sender);

    std::shared_ptr<UdpSocket> socket;
    Bytes reply;
    std::optional<std::chrono::milliseconds> limit;
    PackStream::UdpLinkCallback onLink;
    PackStream::UdpMessageCallback onMessage;
    PackStream::EndCallback onEnd;
    PackStream stream;
    Bytes buffer;
};

} // namespace qel
