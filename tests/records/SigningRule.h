// The signing rule as the platform checks it, written out independently of the player's code:
// MD5 hex of (SHA-256 hex of token + body + key) + timestamp, the body being "{}" when empty.
// Used by the platform stand-in and by tests that read what went over the wire.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>
#include <openssl/evp.h>

namespace qel::testing {

inline std::string HexDigestOf(const EVP_MD* md, std::string_view text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), out, &length, md, nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
        hex += fmt::format("{:02x}", out[i]);
    return hex;
}

inline std::string ExpectedSignature(std::string_view token, std::string_view body, std::string_view key,
                                     std::string_view timestamp)
{
    const std::string signedBody = body.empty() ? std::string("{}") : std::string(body);
    const std::string inner = HexDigestOf(EVP_sha256(), std::string(token) + signedBody + std::string(key));
    return HexDigestOf(EVP_md5(), inner + std::string(timestamp));
}

} // namespace qel::testing
