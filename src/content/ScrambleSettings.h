// How bundles are scrambled: the number of filler bytes before the container (offset method) and
// the byte every stored byte is XORed with (stream method). The content build (qel-pack) and the
// player's de-scrambling service must use the same values; both start from these defaults and
// both can be given others. Scrambling only keeps casual readers out of a bundle: it is no
// protection against anyone who has the player. Plain data; any thread.
#pragma once

#include <cstdint>

namespace qel {

struct ScrambleSettings {
    std::uint32_t offset = 64;
    std::uint8_t key = 0x5A;
};

} // namespace qel
