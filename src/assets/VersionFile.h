// The text of a package's "<package>.version" file: the current version on its first line and,
// on a second line, the SHA-256 of that version's manifest, which tells two builds published
// under the same version apart. Written by the package writer, read from servers, the built-in
// folder and the cache. Plain value; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qel::assets {

struct VersionFile {
    // Larger version files are refused unread: a version and a digest fit in far less.
    static constexpr std::size_t MaxBytes = 4096;

    std::string version;
    std::string manifestSha256; // lower-case hex; empty when the file does not state it

    // Blanks around each line are dropped; throws AssetError naming origin when the version is
    // not a plain file name, the digest is not 64 lower-case hex digits, or more lines follow.
    static VersionFile Parse(std::string_view text, std::string_view origin);
    std::string ToText() const;
};

} // namespace qel::assets
