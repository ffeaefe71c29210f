// Whether a text is a plain Lua name (letters, digits and underscores, not starting with a digit,
// not a reserved word): what may be written into a chunk as a table or field name without
// changing what the chunk does.
#pragma once

#include <string_view>

namespace qel {

bool IsLuaName(std::string_view text);

} // namespace qel
