/*
 * Turns manifest text into checked, indexed records and back into text. Parse bounds the size and
 * nesting before it reads the JSON, then hands the records to the constructor, which checks names,
 * hashes and cross-references, so a manifest built in code meets the same rules as a parsed one.
 * The constructor also fills three maps from names to indexes in the record vectors, and the
 * lookups rely on them. The manifest and version file names built near the end use endings that
 * bundle names are refused.
 */
#include "assets/Manifest.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "assets/AssetError.h"
#include "assets/SafeName.h"
#include "engine/JsonNesting.h"

namespace qel::assets {
namespace {

// ToText writes this number and Parse accepts no other, so both sides change together.
constexpr int FormatVersion = 1;
// Marks a short location shared by several assets; no vector grows long enough for this to be a
// real index.
constexpr std::size_t Ambiguous = std::numeric_limits<std::size_t>::max();

// Only a dot after the last slash starts an extension: "ui/icon.png" gives "ui/icon", while
// "v1.2/readme", with its dot at 2 and slash at 4, comes back whole. Just the last ending goes, so
// "a/b.tar.gz" gives "a/b.tar".
std::string WithoutExtension(std::string_view location)
{
    const auto slash = location.rfind('/');
    const auto dot = location.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string(location);
    return std::string(location.substr(0, dot));
}

// The cache folder's own files end so; a bundle of such a name would overwrite one of them.
constexpr std::string_view CacheFileEndings[] = {".version", ".manifest", ".part", ".tmp"};

// A bundle called "ui.part", for example, would share its path with the partial download of a
// bundle called "ui".
bool IsCacheFileName(std::string_view name)
{
    return std::ranges::any_of(CacheFileEndings, [name](std::string_view ending) { return name.ends_with(ending); });
}

// Deeper nesting than this is refused before parsing: a manifest needs four levels.
constexpr int MaxDepth = 32;

// Throws when arrays and objects nest deeper than MaxDepth.
void RequireShallow(std::string_view text, const std::string& where)
{
    if (engine::FindNestingBeyond(text, MaxDepth))
        throw AssetError(where + ": not a valid manifest: nested deeper than " + std::to_string(MaxDepth) + " levels");
}

} // namespace

// The first broken rule throws, so construction fails as a whole. Bundles go first because the
// asset loop looks up each asset's bundle in byBundle_. The maps hold indexes, not pointers, so
// they stay right when a Manifest is copied or moved.
Manifest::Manifest(std::string package, std::string version, std::vector<BundleInfo> bundles,
                   std::vector<AssetInfo> assets, std::string_view origin)
    : package_(std::move(package)), version_(std::move(version)), bundles_(std::move(bundles)), assets_(std::move(assets))
{
    const std::string where(origin);
    RequireSafeFileName(package_, "package name", where);
    RequireSafeFileName(version_, "version", where);
    for (std::size_t i = 0; i < bundles_.size(); ++i) {
        const auto& bundle = bundles_[i];
        RequireSafeFileName(bundle.name, "bundle name", where);
        if (IsCacheFileName(bundle.name))
            throw AssetError(where + ": refused bundle name \"" + bundle.name +
                             "\": names ending in .version, .manifest, .part or .tmp are the cache's own files");
        if (!IsSha256Hex(bundle.sha256))
            throw AssetError(where + ": bundle " + bundle.name + " has no valid lower-case SHA-256");
        // emplace keeps an existing entry and returns false, so one call both indexes the name and
        // detects a duplicate.
        if (!byBundle_.emplace(bundle.name, i).second)
            throw AssetError(where + ": bundle " + bundle.name + " is listed twice");
    }
    for (std::size_t i = 0; i < assets_.size(); ++i) {
        const auto& asset = assets_[i];
        if (!IsSafeLocation(asset.location))
            throw AssetError(where + ": refused asset location \"" + asset.location + "\"");
        // Past this check, FindBundle finds the bundle of every asset listed here.
        if (!byBundle_.contains(asset.bundle))
            throw AssetError(where + ": asset " + asset.location + " is in the unlisted bundle " + asset.bundle);
        if (!byLocation_.emplace(asset.location, i).second)
            throw AssetError(where + ": asset " + asset.location + " is listed twice");
        // With "ui/icon.png" at 0 and "ui/icon.jpg" at 1, the first stores "ui/icon" as 0 and the
        // second turns it into Ambiguous. A third such asset leaves it so; sharing a short form is
        // no error.
        auto [slot, added] = byShortLocation_.emplace(WithoutExtension(asset.location), i);
        if (!added)
            slot->second = Ambiguous;
    }
}

// The cheap length check comes before the nesting scan, and both before the full parse. Syntax
// errors, missing keys and wrong types arrive as nlohmann exceptions and leave as AssetError with
// origin in front.
Manifest Manifest::Parse(std::string_view text, std::string_view origin)
{
    const std::string where(origin);
    if (text.size() > MaxBytes)
        throw AssetError(where + ": not a valid manifest: " + std::to_string(text.size()) + " bytes (at most " +
                         std::to_string(MaxBytes) + ")");
    RequireShallow(text, where);
    try {
        const auto json = nlohmann::json::parse(text);
        // Checked before the other keys, so a different format is reported as such and not as a
        // missing field.
        if (json.at("format").get<int>() != FormatVersion)
            throw AssetError(where + ": unknown manifest format " + json.at("format").dump());
        std::vector<BundleInfo> bundles;
        for (const auto& item : json.at("bundles"))
            bundles.push_back({item.at("name").get<std::string>(), item.at("size").get<std::uint64_t>(),
                               item.at("sha256").get<std::string>(),
                               ParseScramble(item.value("scramble", std::string("none")), where)});
        std::vector<AssetInfo> assets;
        for (const auto& item : json.at("assets"))
            assets.push_back({item.at("location").get<std::string>(), item.at("bundle").get<std::string>(),
                              item.value("tags", std::vector<std::string>{}),
                              item.value("subAssets", std::vector<std::string>{})});
        return Manifest(json.at("package").get<std::string>(), json.at("version").get<std::string>(),
                        std::move(bundles), std::move(assets), origin);
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(where + ": not a valid manifest: " + e.what());
    }
}

// ordered_json keeps keys in the order they are set here, so equal manifests give equal text.
std::string Manifest::ToText() const
{
    nlohmann::ordered_json json;
    json["format"] = FormatVersion;
    json["package"] = package_;
    json["version"] = version_;
    // Set as an array up front, so a manifest without bundles gets [] and not null.
    json["bundles"] = nlohmann::ordered_json::array();
    for (const auto& bundle : bundles_)
        json["bundles"].push_back(
            {{"name", bundle.name}, {"size", bundle.size}, {"sha256", bundle.sha256}, {"scramble", ScrambleName(bundle.scramble)}});
    json["assets"] = nlohmann::ordered_json::array();
    for (const auto& asset : assets_) {
        nlohmann::ordered_json item{{"location", asset.location}, {"bundle", asset.bundle}, {"tags", asset.tags}};
        // Parse reads an absent subAssets as an empty list, so nothing is lost; tags are written
        // even when empty.
        if (!asset.subAssets.empty())
            item["subAssets"] = asset.subAssets;
        json["assets"].push_back(std::move(item));
    }
    return json.dump(2) + "\n";
}

// The location asked for is not shortened itself: with only "ui/icon.png" listed, "ui/icon" finds
// it but "ui/icon.jpg" finds nothing. The pointer leads into assets_, so it must not outlive this
// Manifest.
const AssetInfo* Manifest::Find(std::string_view location) const
{
    // The exact match goes first, so an asset named "ui/icon" is still found when "ui/icon.png"
    // makes that short form ambiguous.
    if (auto exact = byLocation_.find(location); exact != byLocation_.end())
        return &assets_[exact->second];
    auto shortForm = byShortLocation_.find(location);
    if (shortForm == byShortLocation_.end() || shortForm->second == Ambiguous)
        return nullptr;
    return &assets_[shortForm->second];
}

const BundleInfo* Manifest::FindBundle(std::string_view name) const
{
    auto found = byBundle_.find(name);
    return found == byBundle_.end() ? nullptr : &bundles_[found->second];
}

// Tags match whole and case-sensitively; an asset that repeats a tag is still listed once.
std::vector<std::string> Manifest::LocationsByTag(std::string_view tag) const
{
    std::vector<std::string> locations;
    for (const auto& asset : assets_)
        if (std::ranges::find(asset.tags, tag) != asset.tags.end())
            locations.push_back(asset.location);
    return locations;
}

// "ui/atlas.png" and "coin" give "ui/atlas.png#coin", the form in which a content source names its
// sub-asset files.
std::string Manifest::SubAssetEntry(std::string_view location, std::string_view name)
{
    return std::string(location) + "#" + std::string(name);
}

std::string ManifestFileName(std::string_view package, std::string_view version)
{
    return std::string(package) + "_" + std::string(version) + ".manifest";
}

std::string VersionFileName(std::string_view package)
{
    return std::string(package) + ".version";
}

// Builds on VersionFileName, so the two names cannot drift apart.
std::string SignatureFileName(std::string_view package)
{
    return VersionFileName(package) + ".sig";
}

namespace {
// The order must match BundleScramble, because the position here is cast to and from the enum:
// "stream" at 2 is Stream.
constexpr std::string_view ScrambleNames[] = {"none", "offset", "stream", "memory"};
} // namespace

std::string_view ScrambleName(BundleScramble scramble)
{
    return ScrambleNames[static_cast<std::size_t>(scramble)];
}

// Only the exact lower-case names match; an empty text throws like any unknown one.
BundleScramble ParseScramble(std::string_view text, std::string_view origin)
{
    for (std::size_t i = 0; i < std::size(ScrambleNames); ++i)
        if (ScrambleNames[i] == text)
            return static_cast<BundleScramble>(i);
    throw AssetError(std::string(origin) + ": unknown scramble method \"" + std::string(text) + "\"");
}

} // namespace qel::assets
