// Whether a package's version record from a server may be used when releases must be signed: the
// record states a manifest SHA-256 and a serial, its detached Ed25519 signature verifies with the
// configured publisher key, and its serial is not lower than the last one accepted for the
// package (so an old release cannot be played back onto a learner). Each refusal throws
// ReleaseRefused with its own text, naming the file. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "assets/AssetError.h"
#include "assets/VersionFile.h"
#include "engine/Ed25519.h"

namespace qel::assets {

// A content release that must not be used; the update stops, it is not tried again.
class ReleaseRefused : public AssetError {
public:
    using AssetError::AssetError;
};

struct ReleaseCheck {
    // The setting holding the publisher's public key (64 hexadecimal digits); absent: releases are
    // not verified.
    static constexpr std::string_view PublicKeySetting = "content_public_key";

    // signature: the text of "<package>.version.sig", none when the server has no such file.
    static void Verify(const VersionFile& record, std::string_view recordOrigin, const std::optional<std::string>& signature,
                       std::string_view signatureOrigin, const engine::Ed25519::PublicKey& key, std::uint64_t lastAccepted);
    // Whether failure is a ReleaseRefused.
    [[nodiscard]] static bool IsRefusal(const std::exception_ptr& failure);
};

} // namespace qel::assets
