/*
 * Picks out URLs that use unencrypted HTTP to a host other than this machine, judging by the text
 * alone without looking names up.
 */
#include "engine/web/PlainHttp.h"

#include <algorithm>
#include <cctype>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace qel::engine {
namespace {

// Only text is lowercased, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

bool IsLoopback(const std::string& host)
{
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "localhost" || lower.ends_with(".localhost"))
        return true;
    in_addr v4{};
    // Any address whose first octet is 127 counts; ntohl brings that octet to the top.
    if (inet_pton(AF_INET, lower.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, lower.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace

std::optional<std::string> PlainHttpRemoteOrigin(std::string_view url)
{
    constexpr std::string_view Scheme = "http://";
    if (!StartsWithNoCase(url, Scheme))
        return std::nullopt;
    std::string_view authority = url.substr(Scheme.size());
    // The path is cut off before the "@" search, so an "@" in it is not mistaken for user info:
    // user@host:8080/a becomes user@host:8080, then host:8080.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view host;
    // A bracketed IPv6 host contains colons, so it ends at the bracket instead of the first colon.
    if (authority.starts_with('['))
        host = authority.substr(1, authority.find(']') == std::string_view::npos ? std::string_view::npos : authority.find(']') - 1);
    else
        host = authority.substr(0, authority.find(':'));
    if (IsLoopback(std::string(host)))
        return std::nullopt;
    // The port is left out and the host keeps its original case.
    return std::string(Scheme) + std::string(authority.starts_with('[') ? "[" + std::string(host) + "]" : std::string(host));
}

} // namespace qel::engine
