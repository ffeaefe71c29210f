// The content build's side of bundle scrambling: turns a plain bundle container into the bytes
// the player's de-scrambling service (GameDecryptionServices) reads back with the same settings.
// Used by qel-pack through the package writer; stateless apart from its settings; any thread.
#pragma once

#include <string>

#include "assets/Manifest.h"
#include "content/ScrambleSettings.h"

namespace qel {

class ContentScrambler {
public:
    explicit ContentScrambler(ScrambleSettings settings) : settings_(settings) {}

    // Offset: `offset` zero bytes, then the container. Stream: every byte XORed with `key`.
    // Memory is refused (the player does not read it), naming the bundle.
    std::string operator()(const std::string& bundleName, assets::BundleScramble method, std::string container) const;

private:
    ScrambleSettings settings_;
};

} // namespace qel
