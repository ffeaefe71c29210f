/*
 * Holds either address family in one sockaddr_storage. Resolve passes the first result of
 * getaddrinfo to FromNative, which copies it, and the accessors branch on the stored family. Any
 * other family, such as that of a default-made point, gives an empty address and port 0.
 */
#include "net/EndPoint.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

namespace qel {

EndPoint EndPoint::Resolve(std::string_view host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    const std::string hostText(host);
    const std::string service = std::to_string(port);
    if (int rc = getaddrinfo(hostText.c_str(), service.c_str(), &hints, &found); rc != 0)
        throw std::runtime_error("cannot resolve " + hostText + ":" + service + ": " + gai_strerror(rc));
    // Frees the result list on every way out; FromNative has copied the address by then.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, freeaddrinfo);
    return FromNative(found->ai_addr, found->ai_addrlen);
}

EndPoint EndPoint::FromNative(const sockaddr* address, socklen_t size)
{
    // Checked before the copy, which would otherwise run past storage.
    if (size > sizeof(sockaddr_storage))
        throw std::invalid_argument("socket address of " + std::to_string(size) + " bytes is too long");
    EndPoint point;
    std::memcpy(&point.storage, address, size);
    point.size = size;
    return point;
}

std::string EndPoint::Address() const
{
    if (Family() != AF_INET && Family() != AF_INET6)
        return {};
    const void* raw = Family() == AF_INET6
        ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr)
        : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr);
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(Family(), raw, text, sizeof text);
    return text;
}

std::uint16_t EndPoint::Port() const
{
    if (Family() == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    if (Family() == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
    return 0;
}

std::string EndPoint::ToString() const
{
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    const std::string address = Family() == AF_INET6 ? "[" + Address() + "]" : Address();
    return address + ":" + std::to_string(Port());
}

bool EndPoint::operator==(const EndPoint& other) const
{
    // Compares the parts rather than raw bytes, so padding and an IPv6 scope id or flow label do
    // not count. An IPv4 address and its IPv6-mapped form differ by family.
    return Family() == other.Family() && Port() == other.Port() && Address() == other.Address();
}

} // namespace qel
