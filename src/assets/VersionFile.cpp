/*
 * Converts version records between text and fields. Parse bounds the size before splitting, then
 * validates each line by its position. SignedText builds on ToText, so changing ToText's output
 * also changes the bytes that signatures cover.
 */
#include "assets/VersionFile.h"
#include "engine/TextTrim.h"

#include <vector>

#include "assets/AssetError.h"
#include "assets/SafeName.h"

namespace qel::assets {
namespace {

std::string_view Trim(std::string_view text)
{
    return engine::Trimmed(text, " \t\r\n");
}

// Zero is refused through its leading digit, which leaves 0 free to mean that no serial was
// stated.
std::uint64_t ParseSerial(std::string_view line, const std::string& where)
{
    // At most 18 digits: every such number fits, and none has a leading zero or sign.
    const bool plain = !line.empty() && line.size() <= 18 && line.front() != '0' &&
                       line.find_first_not_of("0123456789") == std::string_view::npos;
    if (!plain)
        throw AssetError(where + ": the third line is not a release serial (a positive decimal number)");
    return std::stoull(std::string(line));
}

} // namespace

VersionFile VersionFile::Parse(std::string_view text, std::string_view origin)
{
    const std::string where(origin);
    if (text.size() > MaxBytes)
        throw AssetError(where + ": a version file of " + std::to_string(text.size()) + " bytes (at most " +
                         std::to_string(MaxBytes) + ")");
    std::vector<std::string_view> lines;
    // Trimming first drops blank lines at both ends, but one in the middle still counts: "1.0", a
    // blank line and "7" make three lines, and the empty second one fails the digest check.
    for (std::string_view rest = Trim(text); !rest.empty();) {
        const auto end = rest.find('\n');
        lines.push_back(Trim(rest.substr(0, end)));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    if (lines.size() > 3)
        throw AssetError(where + ": a version file has at most three lines (version, manifest SHA-256, serial)");
    // Empty text becomes an empty version, which the name check below refuses.
    VersionFile file{lines.empty() ? std::string() : std::string(lines[0]), lines.size() >= 2 ? std::string(lines[1]) : ""};
    RequireSafeFileName(file.version, "version", where);
    if (lines.size() >= 2 && !IsSha256Hex(file.manifestSha256))
        throw AssetError(where + ": the second line is not a lower-case SHA-256 of the manifest");
    if (lines.size() == 3)
        file.serial = ParseSerial(lines[2], where);
    return file;
}

std::string VersionFile::ToText() const
{
    std::string text = version + "\n";
    if (!manifestSha256.empty())
        text += manifestSha256 + "\n";
    // A serial needs a digest before it; alone it would land on the second line, where Parse
    // expects the digest.
    if (serial != 0)
        text += std::to_string(serial) + "\n";
    return text;
}

std::string VersionFile::SignedText() const
{
    return "qel content version record 1\n" + ToText();
}

} // namespace qel::assets
