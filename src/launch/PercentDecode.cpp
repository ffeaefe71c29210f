/*
 * Decodes percent-encoded text in a single pass, so output is not decoded again: "%2541" becomes
 * "%41", not "A".
 */
#include "launch/PercentDecode.h"

#include "engine/Hex.h"

namespace qel {

std::string PercentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a final "%4" is copied unchanged.
        const int high = text[i] == '%' && i + 2 < text.size() ? engine::HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? engine::HexDigitValue(text[i + 2]) : -1;
        if (low < 0) {
            decoded.push_back(text[i]);
            continue;
        }
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

} // namespace qel
