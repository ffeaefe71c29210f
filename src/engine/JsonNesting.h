// A flat scan for how deeply a JSON text nests its arrays and objects, run before parsing outside
// input: the parser recurses once per level, so a deep enough text would overflow the stack.
// Brackets inside strings do not count; whatever is not JSON is left for the parser to name.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace qel::engine {

// The offset of the first bracket that opens a level deeper than maxDepth, or none.
[[nodiscard]] std::optional<std::size_t> FindNestingBeyond(std::string_view text, std::size_t maxDepth);

} // namespace qel::engine
