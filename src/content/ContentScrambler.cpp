/*
 * Applies one scrambling method to a whole bundle held in memory and returns the resulting bytes;
 * the settings are only read.
 */
#include "content/ContentScrambler.h"

#include <stdexcept>

namespace qel {

std::string ContentScrambler::operator()(const std::string& bundleName, assets::BundleScramble method,
                                         std::string container) const
{
    switch (method) {
    case assets::BundleScramble::None:
        return container;
    case assets::BundleScramble::Offset:
        return std::string(settings_.offset, '\0') + container;
    case assets::BundleScramble::Stream:
        // XOR is its own inverse, so a second pass with the same key restores the bytes: with key
        // 0x5A, 0x41 becomes 0x1B and then 0x41 again.
        for (char& byte : container)
            byte = static_cast<char>(static_cast<unsigned char>(byte) ^ settings_.key);
        return container;
    case assets::BundleScramble::Memory:
        // Leaves the switch for the throw below, which a value outside the enum also reaches.
        break;
    }
    throw std::invalid_argument("bundle " + bundleName + ": the scramble method \"" +
                                std::string(assets::ScrambleName(method)) + "\" is not supported by the player");
}

} // namespace qel
