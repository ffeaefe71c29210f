// The one rule by which the signing key and the access token appear in the log: a fixed mask,
// never the value. Everything that logs a launch message, a launch URL or a session parameter
// passes the secrets through here. Pure functions, any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class BoundedJsonError;

// The value's first two characters followed by "***"; a value of four characters or fewer, whose
// first two would give half of it away, is "***" alone.
std::string MaskSecret(std::string_view value);

// text (a JSON text, or a URL holding one) with the value of every member named one of names
// replaced by its mask, wherever the member stands. Values of six characters or more are also
// masked wherever else they appear in text.
std::string MaskSecretFields(std::string_view text, std::initializer_list<std::string_view> names);

// A parsed JSON value as it may be logged: compact, with the value of every member named one of
// names (matched after decoding, at any depth) masked, and every other occurrence of those values
// masked too.
std::string MaskedJson(const nlohmann::ordered_json& value, std::initializer_list<std::string_view> names);

// What stands in the log for a text that does not read as JSON: its length and why, never the text
// (nothing in it can be told apart as a secret).
std::string UnreadableText(std::string_view text, const BoundedJsonError& error);

// text with every occurrence of value replaced, in one pass (many occurrences cost no more than a few).
std::string ReplaceEvery(std::string_view text, std::string_view value, std::string_view replacement);

// text with every occurrence of each non-empty secret replaced by its mask, longest first so that
// a secret holding a shorter one is not left half shown.
std::string MaskEvery(std::string_view text, std::vector<std::string> secrets);

} // namespace qel
