// An IPv4 or IPv6 address with a port, as the sockets of the packet stream take and report it.
// A small value type, copied freely between threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <sys/socket.h>

namespace qel {

class EndPoint {
public:
    // Resolves a numeric address or a host name (first result); throws naming host and port.
    static EndPoint Resolve(std::string_view host, std::uint16_t port);
    static EndPoint FromNative(const sockaddr* address, socklen_t size);

    std::string Address() const;
    std::uint16_t Port() const;
    // "127.0.0.1:5000" or "[::1]:5000".
    std::string ToString() const;

    int Family() const { return storage.ss_family; }
    const sockaddr* Native() const { return reinterpret_cast<const sockaddr*>(&storage); }
    socklen_t NativeSize() const { return size; }

    bool operator==(const EndPoint& other) const;

private:
    sockaddr_storage storage{};
    socklen_t size = 0;
};

} // namespace qel
