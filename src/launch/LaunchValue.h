// How launch parameters read their values: through the JSON value's text form, so that "1" and 1
// serve alike, and integers as plain decimal text. Shared by the launch message and the launch URL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel {

// A text as itself (without quotes), anything else as its compact JSON.
std::string JsonTextForm(const nlohmann::ordered_json& value);

// A decimal 32-bit signed integer filling the whole text, optionally signed; none otherwise.
std::optional<std::int32_t> ParseDecimal32(std::string_view text);

} // namespace qel
