// Reads the launch message, the one JSON object a host hands to the receiving scene, into the
// session parameters. Parse is the pure reading; Read also writes the log lines the session
// controller gives when it takes a message, with the key and the token masked. Main thread.
#pragma once

#include <string_view>

#include "launch/BoundedJson.h"
#include "launch/HttpInfo.h"

namespace qel {

class LaunchMessage {
public:
    LaunchMessage() = delete;

    // A launch message is a few hundred bytes of scalars; anything far larger or deeper is not one.
    static constexpr JsonLimits Limits{.maxBytes = 64 * 1024, .maxDepth = 16};

    // Throws LaunchParameterError naming the field: a text that is not a JSON object (or is beyond
    // Limits, or holds a number out of range), a required
    // key that is missing or null, or a "module"/"type" that is not a decimal 32-bit integer.
    static HttpInfo Parse(std::string_view text);
    // Logs the message (masked), parses it, makes its key and token the session's secrets
    // (SessionSecrets), then logs one line per parameter.
    static HttpInfo Read(std::string_view text);
    // The message as it may be logged: compact, the values of "key" and "token" masked wherever
    // they stand; a text that does not read is given by its length and the reason only.
    static std::string Masked(std::string_view text);
};

} // namespace qel
