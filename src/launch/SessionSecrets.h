// The running session's signing key and access token, known from the moment its parameters are
// read, so that no log line and no session-end record shows them, whatever field or answer
// carries them, and any further secret the session uses (a record store's authorisation).
// Process-wide, one session at a time: Set replaces the key and the token, Add adds a secret,
// Clear forgets them all. Set and Add also make every log line pass through Mask. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace qel {

class SessionSecrets {
public:
    SessionSecrets() = delete;

    static void Set(std::string key, std::string token);
    // An empty secret is ignored.
    static void Add(std::string secret);
    static void Clear();
    [[nodiscard]] static bool Empty();
    // text with every occurrence of the key and the token replaced by its mask.
    static std::string Mask(std::string_view text);
};

} // namespace qel
