// Checks that bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF), fast on long runs of ASCII, for readers of large text files. Pure function; any
// thread.
#pragma once

#include <string_view>

namespace qel::engine {

[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

} // namespace qel::engine
