/*
 * Computes a digest by algorithm name through OpenSSL and writes it out as hexadecimal text; both
 * public functions differ only in the name they pass.
 */
#include "records/Digests.h"

#include <memory>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>

namespace qel {
namespace {

std::string HexDigest(const char* algorithm, std::string_view content)
{
    // The fetched algorithm is owned here and freed on each way out, the throwing ones included.
    const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, algorithm, nullptr), &EVP_MD_free);
    if (!md)
        throw std::runtime_error(fmt::format("digest {}: not offered by the crypto library", algorithm));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(content.data(), content.size(), digest, &length, md.get(), nullptr) != 1)
        throw std::runtime_error(fmt::format("digest {}: computing it failed", algorithm));
    std::string hex;
    hex.reserve(length * 2);
    // Two digits per byte, padded with a zero: 10 becomes "0a", so the text length stays fixed for
    // an algorithm.
    for (unsigned int i = 0; i < length; ++i)
        fmt::format_to(std::back_inserter(hex), "{:02x}", digest[i]);
    return hex;
}

} // namespace

std::string Sha256Hex(std::string_view content)
{
    return HexDigest("SHA256", content);
}

std::string Md5Hex(std::string_view content)
{
    return HexDigest("MD5", content);
}

} // namespace qel
