// The asset-delivery service: the named content packages of one player run, one of them the
// default package. Owned by whoever starts the content (the asset facade); main thread only.
// Shutdown (also on destruction) ends every package: pending loads fail, nothing loads after.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "assets/ResourcePackage.h"
#include "engine/TypeRegistry.h"

namespace qel::assets {

struct AssetServiceOptions {
    std::filesystem::path cacheRoot;   // e.g. "<data-dir>/Packages"
    std::filesystem::path shippedRoot; // e.g. "<built-in folder>/Packages"
    const engine::TypeRegistry* registry = nullptr; // none: the default registry
};

class AssetService {
public:
    explicit AssetService(AssetServiceOptions options);
    ~AssetService();
    AssetService(const AssetService&) = delete;
    AssetService& operator=(const AssetService&) = delete;

    // Throws AssetError for a name that is taken or not a plain file name.
    ResourcePackage& CreatePackage(std::string name);
    ResourcePackage* TryGetPackage(std::string_view name);
    ResourcePackage& GetPackage(std::string_view name);
    void SetDefaultPackage(std::string_view name);
    // Throws AssetError when none was set.
    ResourcePackage& DefaultPackage();

    void Shutdown();

private:
    AssetServiceOptions options_;
    std::map<std::string, std::shared_ptr<ResourcePackage>, std::less<>> packages_;
    std::shared_ptr<ResourcePackage> default_;
};

} // namespace qel::assets
