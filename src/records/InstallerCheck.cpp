/*
 * Throws at the first check that fails, going from the form of the key and the signature to the
 * digest and then the signature itself. A normal return is the only sign of success, so callers
 * must not go on after the exception.
 */
#include "records/InstallerCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Ed25519.h"
#include "engine/Hex.h"
#include "records/Digests.h"

namespace qel {
namespace {

// Compares digit values, so letter case does not matter: "aF" equals "Af". The test for a negative
// value is needed because two equal non-digits, such as "g" and "g", would otherwise match.
bool SameHex(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (engine::HexDigitValue(a[i]) != engine::HexDigitValue(b[i]) || engine::HexDigitValue(a[i]) < 0)
            return false;
    return true;
}

} // namespace

void InstallerCheck::Verify(std::string_view installer, std::string_view sha256Hex, std::string_view signatureHex,
                            std::string_view publicKeyHex)
{
    const auto publicKey = engine::Ed25519::ParsePublicKey(publicKeyHex);
    if (!publicKey)
        throw InstallerRejected(fmt::format("the configured public key is not {} hexadecimal digits",
                                            engine::Ed25519::PublicKeyBytes * 2));
    // An Ed25519 signature has 64 bytes, so 128 digits are expected; empty text from an answer
    // without a signature stops here.
    if (signatureHex.size() != engine::Ed25519::SignatureBytes * 2 ||
        !std::all_of(signatureHex.begin(), signatureHex.end(), [](char c) { return engine::HexDigitValue(c) >= 0; }))
        throw InstallerRejected(fmt::format("the installer's signature is not {} hexadecimal digits",
                                            engine::Ed25519::SignatureBytes * 2));
    if (!SameHex(Sha256Hex(installer), sha256Hex))
        throw InstallerRejected("the installer's SHA-256 does not match the one the platform named");
    // Errors of the Ed25519 code are rethrown as InstallerRejected, so the caller has a single
    // type to catch.
    try {
        if (!engine::Ed25519::Verifies(installer, signatureHex, *publicKey))
            throw InstallerRejected("the installer's signature does not verify with the configured public key");
    } catch (const engine::Ed25519Error& e) {
        throw InstallerRejected(e.what());
    }
}

} // namespace qel
