// Whether a downloaded installer may be started: its SHA-256 must equal the one the platform's
// version answer names, and its detached Ed25519 signature must verify against the publisher's
// public key from the player's settings. All three values are hexadecimal text. A failed check
// throws InstallerRejected saying which part failed; nothing is ever started by this type. Pure
// functions over OpenSSL; any thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qel {

class InstallerRejected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InstallerCheck {
    // The setting holding the publisher's Ed25519 public key (64 hexadecimal digits).
    static constexpr std::string_view PublicKeySetting = "installer_public_key";

    // Throws InstallerRejected unless installer matches sha256Hex and signatureHex verifies over
    // it with publicKeyHex.
    static void Verify(std::string_view installer, std::string_view sha256Hex, std::string_view signatureHex,
                       std::string_view publicKeyHex);
};

} // namespace qel
