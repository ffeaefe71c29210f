// Builds the packages of a content-source folder ("packages.json") into a server or built-in
// folder: per package the version file, the manifest and the bundles, scrambled where the source
// asks for it, and a report of what changed since the build that was there before. The same
// source, version and settings always give the same bytes; a signed build also carries each
// release's serial and signature. Used by qel-pack; one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/ScrambleSettings.h"

namespace qel {

struct PackReport {
    std::string package;
    std::string version;
    std::string previousVersion; // empty when the output held no build of the package
    std::vector<std::string> added, changed, removed, unchanged; // bundle names
    std::uint64_t serial = 0;                                     // the signed release's serial; 0: unsigned
};

// Signing of the built releases: each package's serial is the one given (which must be larger
// than the last release's) or one more than the last release's in the output folder.
struct PackSigning {
    std::string privateKeyPem;
    std::optional<std::uint64_t> serial;
};

class ContentPacker {
public:
    // packages empty: every package of packages.json, in its order. Throws assets::AssetError.
    static std::vector<PackReport> Pack(const std::filesystem::path& source, const std::filesystem::path& output,
                                        const std::string& version, const ScrambleSettings& scramble,
                                        std::vector<std::string> packages = {},
                                        const std::optional<PackSigning>& signing = {});
    // One line per package and one per bundle that is not unchanged.
    static std::string FormatReport(const std::vector<PackReport>& reports);
};

} // namespace qel
