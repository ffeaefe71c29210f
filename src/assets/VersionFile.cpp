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

} // namespace

VersionFile VersionFile::Parse(std::string_view text, std::string_view origin)
{
    const std::string where(origin);
    if (text.size() > MaxBytes)
        throw AssetError(where + ": a version file of " + std::to_string(text.size()) + " bytes (at most " +
                         std::to_string(MaxBytes) + ")");
    std::vector<std::string_view> lines;
    for (std::string_view rest = Trim(text); !rest.empty();) {
        const auto end = rest.find('\n');
        lines.push_back(Trim(rest.substr(0, end)));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    if (lines.size() > 2)
        throw AssetError(where + ": a version file has at most two lines (version, manifest SHA-256)");
    VersionFile file{lines.empty() ? std::string() : std::string(lines[0]), lines.size() == 2 ? std::string(lines[1]) : ""};
    RequireSafeFileName(file.version, "version", where);
    if (lines.size() == 2 && !IsSha256Hex(file.manifestSha256))
        throw AssetError(where + ": the second line is not a lower-case SHA-256 of the manifest");
    return file;
}

std::string VersionFile::ToText() const
{
    return manifestSha256.empty() ? version + "\n" : version + "\n" + manifestSha256 + "\n";
}

} // namespace qel::assets
