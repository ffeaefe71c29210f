// The one rule by which the signing key and the access token appear in the log: a fixed mask,
// never the value. Everything that logs a launch message, a launch URL or a session parameter
// passes the secrets through here. Pure functions, any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qel {

// The value's first two characters followed by "***"; a value of four characters or fewer, whose
// first two would give half of it away, is "***" alone.
std::string MaskSecret(std::string_view value);

// text (a JSON text, or a URL holding one) with the value of every member named one of names
// replaced by its mask, wherever the member stands. Values of six characters or more are also
// masked wherever else they appear in text.
std::string MaskSecretFields(std::string_view text, std::initializer_list<std::string_view> names);

} // namespace qel
