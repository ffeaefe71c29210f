// The running session's signing key and access token, known from the moment its parameters are
// read, so that no log line and no session-end record shows them, whatever field or answer
// carries them. Process-wide, one session at a time: Set replaces, Clear forgets. Set also makes
// every log line pass through Mask. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace qel {

class SessionSecrets {
public:
    SessionSecrets() = delete;

    static void Set(std::string key, std::string token);
    static void Clear();
    [[nodiscard]] static bool Empty();
    // text with every occurrence of the key and the token replaced by its mask.
    static std::string Mask(std::string_view text);
};

} // namespace qel
