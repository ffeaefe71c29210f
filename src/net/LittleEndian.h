// Little-endian integers inside byte buffers, the byte order of every integer of the packet stream.
// Free functions without state, usable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qel::LittleEndian {

// The first size bytes (1 to 4) as an unsigned value, the low byte first.
inline std::uint32_t ReadUnsigned(std::span<const std::uint8_t> bytes, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
}

inline std::int32_t ReadInt32(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::int32_t>(ReadUnsigned(bytes, 4));
}

// Writes the low size bytes of value (up to 8) to the start of out, the low byte first.
inline void Write(std::span<std::uint8_t> out, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace qel::LittleEndian
