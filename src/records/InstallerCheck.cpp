#include "records/InstallerCheck.h"

#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "engine/Hex.h"
#include "records/Digests.h"

namespace qel {
namespace {

constexpr std::size_t PublicKeyBytes = 32;
constexpr std::size_t SignatureBytes = 64;

std::optional<std::vector<unsigned char>> FromHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = engine::HexDigitValue(hex[i]);
        const int low = engine::HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

std::vector<unsigned char> Decoded(std::string_view hex, std::size_t size, std::string_view what)
{
    auto bytes = FromHex(hex);
    if (!bytes || bytes->size() != size)
        throw InstallerRejected(fmt::format("the {} is not {} hexadecimal digits", what, size * 2));
    return *bytes;
}

bool SameHex(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (engine::HexDigitValue(a[i]) != engine::HexDigitValue(b[i]) || engine::HexDigitValue(a[i]) < 0)
            return false;
    return true;
}

void VerifySignature(std::string_view installer, const std::vector<unsigned char>& signature,
                     const std::vector<unsigned char>& publicKey)
{
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()), &EVP_PKEY_free);
    if (!key)
        throw InstallerRejected("the configured public key is not an Ed25519 key");
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        throw InstallerRejected("the signature check could not be prepared");
    const int verdict = EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                                         reinterpret_cast<const unsigned char*>(installer.data()), installer.size());
    if (verdict != 1)
        throw InstallerRejected("the installer's signature does not verify with the configured public key");
}

} // namespace

void InstallerCheck::Verify(std::string_view installer, std::string_view sha256Hex, std::string_view signatureHex,
                            std::string_view publicKeyHex)
{
    const auto publicKey = Decoded(publicKeyHex, PublicKeyBytes, "configured public key");
    const auto signature = Decoded(signatureHex, SignatureBytes, "installer's signature");
    if (!SameHex(Sha256Hex(installer), sha256Hex))
        throw InstallerRejected("the installer's SHA-256 does not match the one the platform named");
    VerifySignature(installer, signature, publicKey);
}

} // namespace qel
