// Ed25519 signatures for what the player must be able to trust from outside: an installer, a
// content release. Keys travel as text: a public key as 64 hexadecimal digits (a settings value),
// a private key as a PKCS#8 PEM file (the form key tools write), a signature as 128 hexadecimal
// digits. Pure functions over OpenSSL; any thread.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qel::engine {

class Ed25519Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Ed25519 {
    static constexpr std::size_t PublicKeyBytes = 32;
    static constexpr std::size_t SignatureBytes = 64;
    using PublicKey = std::array<unsigned char, PublicKeyBytes>;

    // None unless hex is exactly 64 hexadecimal digits.
    static std::optional<PublicKey> ParsePublicKey(std::string_view hex);
    static std::string PublicKeyHex(const PublicKey& key);

    // Whether signatureHex (128 hexadecimal digits) is key's signature of message; a malformed
    // signature does not verify.
    [[nodiscard]] static bool Verifies(std::string_view message, std::string_view signatureHex, const PublicKey& key);

    // A new private key as PKCS#8 PEM text.
    static std::string GeneratePrivateKeyPem();
    // Throw Ed25519Error when privateKeyPem is not an Ed25519 private key.
    static PublicKey PublicKeyOf(std::string_view privateKeyPem);
    static std::string SignHex(std::string_view message, std::string_view privateKeyPem);
};

} // namespace qel::engine
