// Accepts TCP connections for the packet stream on one local address; each accepted connection is
// a TcpClient ready for a reader. Owned by whoever serves; accepting blocks the calling thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "net/SocketHandle.h"
#include "net/TcpClient.h"

namespace qel {

class TcpListener {
public:
    // Binds and listens; port 0 takes a free port (see LocalPort). Throws naming the address.
    explicit TcpListener(const EndPoint& wanted);
    TcpListener(std::string_view address, std::uint16_t port) : TcpListener(EndPoint::Resolve(address, port)) {}

    std::uint16_t LocalPort() const { return local.Port(); }
    // Waits for the next connection; throws when accepting fails.
    std::shared_ptr<TcpClient> AcceptTcpClient();

private:
    SocketHandle socket;
    EndPoint local;
};

} // namespace qel
