// The constants of the bundle container, shared by its reader and writer (layout in
// docs/content-delivery.md): magic, then the entry count, then per entry its name length, name,
// offset and size, all little-endian; payloads follow the index.
#pragma once

#include <cstdint>
#include <string_view>

namespace qel::assets::bundle_format {

inline constexpr std::string_view Magic = "QELBNDL1";
inline constexpr std::uint32_t MaxEntries = 1'000'000;
inline constexpr std::uint32_t MaxNameLength = 4096;

} // namespace qel::assets::bundle_format
