// Builds a package's files from a plan: the bundle containers, "<package>_<version>.manifest"
// and "<package>.version" (with the manifest's SHA-256), under "<output>/<package>/", and for a
// signed release "<package>.version.sig". Used by
// the packaging tool and by tests.
// Bundles marked scrambled go through the given scrambler (which must match the player's
// de-scrambling service); without one they are refused. The same plan and version always give
// the same bytes.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/Manifest.h"
#include "assets/PackagePlan.h"

namespace qel::assets {

using BundleScrambler =
    std::function<std::string(const std::string& bundleName, BundleScramble method, std::string container)>;

// The container bytes of entries (entry name, bytes), in the given order.
std::string BuildBundle(const std::vector<std::pair<std::string, std::string>>& entries);

// A signed release: the publisher's Ed25519 private key (PEM) and the release's serial.
struct ReleaseSigning {
    std::string privateKeyPem;
    std::uint64_t serial = 0;
};

// Writes every file atomically and returns the manifest it wrote; throws AssetError. With
// signing, the version file carries the serial and "<package>.version.sig" its signature;
// without, a signature left from an earlier build is removed.
Manifest WritePackage(const PackagePlan& plan, std::string_view version, const std::filesystem::path& output,
                      const BundleScrambler& scrambler = {}, const std::optional<ReleaseSigning>& signing = {});

} // namespace qel::assets
