/*
 * Reads packages.json from a content source and works out which files go into each bundle of one
 * package. The named package's bundles list paths, which are expanded into the files found on
 * disk. Main assets collect tags by path prefix, while files with a '#' in their location are
 * attached to the main asset they belong to. Bad JSON, missing paths and orphaned sub-assets end
 * in an AssetError that names packages.json.
 */
#include "assets/PackagePlan.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "assets/AssetError.h"
#include "assets/SafeName.h"

namespace qel::assets {
namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw AssetError(file.string() + ": cannot be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(file.string() + ": not valid JSON: " + e.what());
    }
}

// The slash test keeps whole path segments: "ui" covers "ui" and "ui/icon.png" but not
// "uikit/a.png". A prefix must be written without a trailing slash, or the files below it do not
// match.
bool UnderPrefix(std::string_view location, std::string_view prefix)
{
    return location == prefix || (location.starts_with(prefix) && location.size() > prefix.size() && location[prefix.size()] == '/');
}

// Every file at or under prefix, as locations, in name order.
std::vector<std::string> FilesUnder(const fs::path& root, const std::string& prefix, const std::string& where)
{
    // Checked before the join, since operator/ drops root when its right side is absolute.
    if (!IsSafeLocation(prefix))
        throw AssetError(where + ": refused path \"" + prefix + "\"");
    const fs::path start = root / prefix;
    std::vector<std::string> locations;
    if (fs::is_regular_file(start)) {
        locations.push_back(prefix);
    } else if (fs::is_directory(start)) {
        // Locations are relative to root, not to start, and generic_string gives them '/'
        // separators on every platform, as UnderPrefix needs.
        for (const auto& entry : fs::recursive_directory_iterator(start))
            if (entry.is_regular_file())
                locations.push_back(fs::relative(entry.path(), root).generic_string());
    } else {
        throw AssetError(where + ": path " + prefix + " does not exist in the content source");
    }
    // Directory iteration has no fixed order. Sorting makes the plan repeatable and puts
    // "atlas.png" before "atlas.png#coin", which PlanBundle depends on.
    std::ranges::sort(locations);
    return locations;
}

PlannedBundle PlanBundle(const fs::path& root, const nlohmann::json& item, const std::map<std::string, std::vector<std::string>>& tags,
                         const std::string& where)
{
    PlannedBundle bundle{item.at("name").get<std::string>(),
                         ParseScramble(item.value("scramble", std::string("none")), where), {}};
    RequireSafeFileName(bundle.name, "bundle name", where);
    for (const auto& prefix : item.at("paths")) {
        for (const auto& location : FilesUnder(root, prefix.get<std::string>(), where)) {
            // In "ui/atlas.png#coin" the '#' is at 12, so the owner is "ui/atlas.png" and the
            // sub-asset "coin". The owner must already be in this bundle, from the same path or an
            // earlier one. Sub-assets get no tags of their own.
            if (const auto hash = location.find('#'); hash != std::string::npos) {
                auto owner = std::ranges::find(bundle.files, location.substr(0, hash), &PlannedFile::location);
                if (owner == bundle.files.end())
                    throw AssetError(where + ": sub-asset " + location + " has no main asset in bundle " + bundle.name);
                owner->subAssets.emplace_back(location.substr(hash + 1), root / location);
                continue;
            }
            PlannedFile file{location, root / location, {}, {}};
            for (const auto& [tag, prefixes] : tags)
                if (std::ranges::any_of(prefixes, [&](const std::string& p) { return UnderPrefix(location, p); }))
                    file.tags.push_back(tag);
            bundle.files.push_back(std::move(file));
        }
    }
    return bundle;
}

} // namespace

// The first entry with the given name wins, and only its paths are looked up on disk. Entries
// before it still need a name, or the lookup throws.
PackagePlan ReadPackagePlan(const fs::path& contentSource, std::string_view package)
{
    const fs::path file = contentSource / "packages.json";
    const std::string where = file.string();
    const auto json = ReadJson(file);
    try {
        for (const auto& item : json.at("packages")) {
            if (item.at("name").get<std::string>() != package)
                continue;
            // Maps each tag to its path prefixes; without the key, no file gets a tag.
            const auto tags = item.value("tags", std::map<std::string, std::vector<std::string>>{});
            PackagePlan plan{std::string(package), {}};
            for (const auto& bundle : item.at("bundles"))
                plan.bundles.push_back(PlanBundle(contentSource, bundle, tags, where));
            return plan;
        }
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(where + ": " + e.what());
    }
    // Reached when no entry matches, an empty package list included.
    throw AssetError(where + ": no package named " + std::string(package));
}

} // namespace qel::assets
