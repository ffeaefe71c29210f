// Percent-decoding of URL text: every "%" followed by two hexadecimal digits becomes that byte.
// Anything else, a malformed "%" sequence and "+" included, is kept as it stands. Pure function.
#pragma once

#include <string>
#include <string_view>

namespace qel {

std::string PercentDecode(std::string_view text);

} // namespace qel
