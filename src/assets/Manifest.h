// The manifest of one package version: its bundles (file name, size, SHA-256, scramble method)
// and its assets (location, bundle, tags, sub-asset names). Validated when built: every bundle
// name is a plain file name that none of the cache's own files can have, every asset names a listed bundle, no location twice. Immutable;
// shared by the package and its downloaders. The text format is in docs/content-delivery.md.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qel::assets {

// How a bundle file is stored: the plain container, or scrambled so that only the player's
// de-scrambling service opens it (leading filler bytes, a transformed stream, or in memory).
enum class BundleScramble { None, Offset, Stream, Memory };

struct BundleInfo {
    std::string name;
    std::uint64_t size = 0;
    std::string sha256; // lower-case hex
    BundleScramble scramble = BundleScramble::None;
};

// "none", "offset", "stream", "memory".
std::string_view ScrambleName(BundleScramble scramble);
// Throws AssetError naming origin for any other text.
BundleScramble ParseScramble(std::string_view text, std::string_view origin);

struct AssetInfo {
    std::string location;
    std::string bundle;
    std::vector<std::string> tags;
    std::vector<std::string> subAssets;
};

class Manifest {
public:
    // Larger manifest texts are refused unread (about 300,000 bundles and assets fit).
    static constexpr std::size_t MaxBytes = 64u << 20;

    // origin names the source in error messages; throws AssetError on anything invalid.
    Manifest(std::string package, std::string version, std::vector<BundleInfo> bundles, std::vector<AssetInfo> assets,
             std::string_view origin);
    // Also refuses a text larger than MaxBytes or nested deeper than a manifest ever is.
    static Manifest Parse(std::string_view text, std::string_view origin);
    std::string ToText() const;

    const std::string& Package() const { return package_; }
    const std::string& Version() const { return version_; }
    const std::vector<BundleInfo>& Bundles() const { return bundles_; }
    const std::vector<AssetInfo>& Assets() const { return assets_; }

    // By exact location, else by the location without its extension; none when neither matches
    // (or when the short form is ambiguous).
    const AssetInfo* Find(std::string_view location) const;
    const BundleInfo* FindBundle(std::string_view name) const;
    // Locations of the assets carrying tag, in manifest order.
    std::vector<std::string> LocationsByTag(std::string_view tag) const;

    // The entry name of a sub-asset inside a bundle or a content source.
    static std::string SubAssetEntry(std::string_view location, std::string_view name);

private:
    std::string package_;
    std::string version_;
    std::vector<BundleInfo> bundles_;
    std::vector<AssetInfo> assets_;
    std::map<std::string, std::size_t, std::less<>> byLocation_;
    std::map<std::string, std::size_t, std::less<>> byShortLocation_; // SIZE_MAX: ambiguous
    std::map<std::string, std::size_t, std::less<>> byBundle_;
};

// The manifest's file name for a version: "<package>_<version>.manifest".
std::string ManifestFileName(std::string_view package, std::string_view version);
// The version file's name: "<package>.version".
std::string VersionFileName(std::string_view package);
// "<package>.version.sig": the detached signature of a signed release's version file.
std::string SignatureFileName(std::string_view package);

} // namespace qel::assets
