// Checks for names that come from manifests and servers and end up in file names of the cache:
// package names, versions and bundle names may never reach outside their folder.
#pragma once

#include <string_view>

namespace qel::assets {

// One plain file name: letters, digits and "._-+", at most 200 characters, not starting with a
// dot, no "..": never a path, never hidden.
bool IsSafeFileName(std::string_view name);
// Throws AssetError naming what (e.g. "bundle name") and where when name is not safe.
void RequireSafeFileName(std::string_view name, std::string_view what, std::string_view where);

// 64 lower-case hex digits: a SHA-256 as manifests and version files write it.
bool IsSha256Hex(std::string_view text);

// A location inside a content source: relative, "/"-separated, no "." or ".." segments.
bool IsSafeLocation(std::string_view location);

} // namespace qel::assets
