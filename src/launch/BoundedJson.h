// Reads a JSON text that comes from outside the player (a launch message, a launch URL's params,
// a platform answer) within limits on its size and nesting depth, in time linear in its length.
// Members repeated in an object keep the last value, in the place of the first. Pure; any thread.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel {

struct JsonLimits {
    std::size_t maxBytes;
    // Objects and arrays inside one another; a scalar at the top has depth 0.
    std::size_t maxDepth;
};

class BoundedJson {
public:
    BoundedJson() = delete;

    // Throws BoundedJsonError: a text longer than limits.maxBytes, deeper than limits.maxDepth, a
    // number that does not fit a double, or a text that is not JSON.
    static nlohmann::ordered_json Parse(std::string_view text, JsonLimits limits);
};

} // namespace qel
