/*
 * Derives a UUID by hashing the sixteen bytes of a namespace UUID followed by the name, then
 * writing the first sixteen digest bytes as hexadecimal text. Bytes turns the namespace text into
 * binary and throws on malformed input before any hashing starts.
 */
#include "scoring/NameUuid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "engine/Hex.h"

namespace qel {
namespace {

// Takes digits in pairs and skips hyphens only at positions 8, 13, 18 and 23. A pair cannot
// straddle a hyphen, because the hyphen has no digit value.
std::array<unsigned char, 16> Bytes(std::string_view uuid)
{
    std::array<unsigned char, 16> bytes{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        if (uuid[i] == '-' && (i == 8 || i == 13 || i == 18 || i == 23))
            continue;
        const int high = engine::HexDigitValue(uuid[i]);
        const int low = i + 1 < uuid.size() ? engine::HexDigitValue(uuid[i + 1]) : -1;
        // The check on n also stops a seventeenth byte from being written past the array.
        if (high < 0 || low < 0 || n == bytes.size())
            throw std::invalid_argument(fmt::format("'{}' is not a UUID", uuid));
        bytes[n++] = static_cast<unsigned char>(high * 16 + low);
        ++i;
    }
    // The length check rejects 32 digits without hyphens, which would fill all sixteen bytes.
    if (n != bytes.size() || uuid.size() != 36)
        throw std::invalid_argument(fmt::format("'{}' is not a UUID", uuid));
    return bytes;
}

} // namespace

std::string NameUuid::From(std::string_view namespaceUuid, std::string_view name)
{
    const auto space = Bytes(namespaceUuid);
    // The unique_ptr frees the context on the throwing path too.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), space.data(), space.size()) != 1 ||
        EVP_DigestUpdate(context.get(), name.data(), name.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length < 16)
        throw std::runtime_error("the SHA-1 digest of a statement name could not be made");
    // Keeps the low four bits and sets the high four: 0xa7 becomes 0x57.
    digest[6] = static_cast<unsigned char>((digest[6] & 0x0f) | 0x50); // version 5
    // Keeps the low six bits and sets the top two to binary 10: 0xff becomes 0xbf.
    digest[8] = static_cast<unsigned char>((digest[8] & 0x3f) | 0x80); // the RFC 4122 variant
    std::string text;
    for (std::size_t i = 0; i < 16; ++i) {
        // Hyphens before these bytes give digit groups of 8, 4, 4, 4 and 12.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += fmt::format("{:02x}", digest[i]);
    }
    return text;
}

} // namespace qel
