/*
 * Looks up answer headers and words the outcome for logs.
 */
#include "engine/web/WebResult.h"

#include <algorithm>
#include <cctype>

namespace qel::engine {

// The view points into headers, so it lasts only as long as they do. A missing header and an empty
// value look the same.
std::string_view WebResult::Header(std::string_view name) const
{
    auto same = [name](const std::pair<std::string, std::string>& header) {
        return std::ranges::equal(header.first, name, [](char a, char b) {
            // tolower is undefined for negative char values, hence the casts.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    auto found = std::ranges::find_if(headers, same);
    return found == headers.end() ? std::string_view() : std::string_view(found->second);
}

std::string WebResult::Describe() const
{
    if (error != WebError::None)
        return errorText;
    return "HTTP " + std::to_string(statusCode);
}

} // namespace qel::engine
