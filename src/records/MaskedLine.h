// Log lines of the request components with the signing key and the access token masked: the
// values are replaced, wherever they stand, by their MaskSecret form, and JSON members named
// "key", "token" or "signSecret" are masked whatever their value. Pure function, any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qel {

std::string MaskedLine(std::string_view text, std::initializer_list<std::string_view> secrets);

} // namespace qel
