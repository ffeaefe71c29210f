// Reads the members of a record object (the score record, the record-creating answer) for the
// Lua source texts, leniently: a text member as it is, a number in its JSON text; a missing or
// null member as empty text. Numbers are the JSON numbers; anything else is no number.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "scoring/LuaSourceText.h"

namespace qel {

struct RecordFields {
    using Json = nlohmann::ordered_json;

    // The member as text; empty when missing or null (also when object is not an object).
    static std::string Text(const Json& object, const char* key);
    // The member when it is a JSON number; none otherwise.
    static std::optional<std::variant<std::int64_t, double>> Number(const Json& object, const char* key);
    // The member's elements when it is an array; an empty array otherwise.
    static const Json& List(const Json& object, const char* key);

    // Writes the member as a text field of the chunk.
    static void PutText(LuaSourceText& text, const Json& object, const char* key);
    // Writes the member as a number field of the chunk; 0 when it is no number.
    static void PutNumber(LuaSourceText& text, const Json& object, const char* key);
};

} // namespace qel
