/*
 * Builds the encoded text byte by byte, so a multi-byte UTF-8 character becomes one escape per
 * byte.
 */
#include "records/PercentEncoded.h"

#include <fmt/format.h>

namespace qel {
namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string PercentEncoded(std::string_view value)
{
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        // Unsigned, so that a byte above 0x7F formats as two digits: 0xC3 gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte))
            encoded.push_back(c);
        else
            fmt::format_to(std::back_inserter(encoded), "%{:02X}", byte);
    }
    return encoded;
}

} // namespace qel
