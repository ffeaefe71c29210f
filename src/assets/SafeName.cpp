/*
 * Judges strings purely by their characters: nothing here touches the file system or normalises
 * its input, so a name passes exactly as written or not at all. RequireSafeFileName adds only the
 * exception and its wording to IsSafeFileName.
 */
#include "assets/SafeName.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "assets/AssetError.h"

namespace qel::assets {

bool IsSafeFileName(std::string_view name)
{
    // isalnum is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast.
    auto allowed = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '+';
    };
    return !name.empty() && name.size() <= 200 && name.front() != '.' && name.find("..") == std::string_view::npos &&
           std::ranges::all_of(name, allowed);
}

void RequireSafeFileName(std::string_view name, std::string_view what, std::string_view where)
{
    if (IsSafeFileName(name))
        return;
    // A refused name may be anything a server sent: quote only its start.
    constexpr std::size_t Quoted = 80;
    const std::string shown = name.size() <= Quoted
        ? "\"" + std::string(name) + "\""
        : "\"" + std::string(name.substr(0, Quoted)) + "...\" (" + std::to_string(name.size()) + " bytes)";
    throw AssetError(std::string(where) + ": refused " + std::string(what) + " " + shown + ": only a plain file name is allowed");
}

bool IsSha256Hex(std::string_view text)
{
    return text.size() == 64 && std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsSafeLocation(std::string_view location)
{
    if (location.empty() || location.front() == '/' || location.find('\\') != std::string_view::npos ||
        location.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= location.size()) {
        // min turns npos into the text's length, so the last segment ends there and the next start
        // lies past the end. A trailing slash is refused: "a/" yields "a", then an empty segment
        // at start 2.
        const auto end = std::min(location.find('/', start), location.size());
        const auto segment = location.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace qel::assets
