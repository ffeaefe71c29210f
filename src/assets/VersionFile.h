// The text of a package's "<package>.version" file: the current version on its first line; on a
// second line, the SHA-256 of that version's manifest, which tells two builds published under the
// same version apart; on a third, in a signed release, its serial number, which grows with each
// release of the package. Written by the package writer, read from servers, the built-in folder
// and the cache. Plain value; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel::assets {

struct VersionFile {
    // Larger version files are refused unread: a version and a digest fit in far less.
    static constexpr std::size_t MaxBytes = 4096;

    std::string version;
    std::string manifestSha256; // lower-case hex; empty when the file does not state it
    std::uint64_t serial = 0;   // 0 when the file does not state one

    // Blanks around each line are dropped; throws AssetError naming origin when the version is
    // not a plain file name, the digest is not 64 lower-case hex digits, the serial is not a
    // positive decimal number (or comes without a digest), or more lines follow.
    static VersionFile Parse(std::string_view text, std::string_view origin);
    std::string ToText() const;
    // What a release signature covers: the canonical text behind a fixed prefix, so that a
    // signature made for anything else never passes as one of a version record.
    std::string SignedText() const;
};

} // namespace qel::assets
