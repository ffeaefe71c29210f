// What a content-source folder says one package is made of: its bundles and, per bundle, the
// files at their locations with their tags and sub-assets. Read from "<source>/packages.json"
// (format in docs/content-delivery.md); used by the editor-simulation mode and by the package
// writer. Plain data; built on the main thread or in a tool.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/Manifest.h"

namespace qel::assets {

struct PlannedFile {
    std::string location;
    std::filesystem::path source;
    std::vector<std::string> tags;
    std::vector<std::pair<std::string, std::filesystem::path>> subAssets; // name, source
};

struct PlannedBundle {
    std::string name;
    BundleScramble scramble = BundleScramble::None;
    std::vector<PlannedFile> files;
};

struct PackagePlan {
    std::string package;
    std::vector<PlannedBundle> bundles;
};

// Throws AssetError when packages.json is missing or wrong, names no such package, or a path
// climbs out of the folder.
PackagePlan ReadPackagePlan(const std::filesystem::path& contentSource, std::string_view package);

} // namespace qel::assets
