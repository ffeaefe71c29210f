/*
 * Accepts a version record by returning and refuses it by throwing. The serial is compared with
 * the last accepted one only after the signature has vouched for it.
 */
#include "assets/ReleaseCheck.h"

#include <fmt/format.h>

#include "engine/TextTrim.h"

namespace qel::assets {

void ReleaseCheck::Verify(const VersionFile& record, std::string_view recordOrigin, const std::optional<std::string>& signature,
                          std::string_view signatureOrigin, const engine::Ed25519::PublicKey& key, std::uint64_t lastAccepted)
{
    if (!signature)
        throw ReleaseRefused(fmt::format("{}: the release is not signed, and {} asks for signed releases", signatureOrigin,
                                         PublicKeySetting));
    if (record.manifestSha256.empty() || record.serial == 0)
        throw ReleaseRefused(fmt::format("{}: not a signed release record (it states no manifest SHA-256 or no serial)",
                                         recordOrigin));
    bool verifies = false;
    try {
        // The package writer ends the signature file with a newline, so surrounding whitespace is
        // dropped before the check.
        verifies = engine::Ed25519::Verifies(record.SignedText(), engine::Trimmed(*signature, " \t\r\n"), key);
    } catch (const engine::Ed25519Error& e) {
        throw ReleaseRefused(fmt::format("{}: {}", signatureOrigin, e.what()));
    }
    if (!verifies)
        throw ReleaseRefused(fmt::format("{}: the signature does not verify with {} (the release was changed after "
                                         "signing, or signed by another key)", signatureOrigin, PublicKeySetting));
    // An equal serial passes, so the release in use can be checked again: with 7 accepted, 7 and 8
    // pass and 6 is refused.
    if (record.serial < lastAccepted)
        throw ReleaseRefused(fmt::format("{}: release {} is older than release {} accepted before; an old release is not "
                                         "installed again", recordOrigin, record.serial, lastAccepted));
}

bool ReleaseCheck::IsRefusal(const std::exception_ptr& failure)
{
    // Rethrowing is how the type behind an exception_ptr is learned. The pointer must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const ReleaseRefused&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace qel::assets
