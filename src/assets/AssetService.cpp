/*
 * Keeps the named packages in a map and the default one as a second shared pointer to a package
 * from that map. A package must be created before it can be looked up or made the default, and
 * Shutdown drops both kinds of reference.
 */
#include "assets/AssetService.h"

#include "assets/AssetError.h"

namespace qel::assets {

AssetService::AssetService(AssetServiceOptions options) : options_(std::move(options))
{
    if (!options_.registry)
        options_.registry = &engine::TypeRegistry::Default();
}

AssetService::~AssetService()
{
    Shutdown();
}

ResourcePackage& AssetService::CreatePackage(std::string name)
{
    if (packages_.contains(name))
        throw AssetError("asset service: package " + name + " already exists");
    // The name is copied here because it is still needed as the map key, into which it is moved
    // afterwards.
    auto package = std::make_shared<ResourcePackage>(
        name, PackageFolders{options_.cacheRoot, options_.shippedRoot}, *options_.registry);
    return *packages_.emplace(std::move(name), std::move(package)).first->second;
}

ResourcePackage* AssetService::TryGetPackage(std::string_view name)
{
    auto found = packages_.find(name);
    return found == packages_.end() ? nullptr : found->second.get();
}

ResourcePackage& AssetService::GetPackage(std::string_view name)
{
    if (auto* package = TryGetPackage(name))
        return *package;
    throw AssetError("asset service: no package named " + std::string(name));
}

void AssetService::SetDefaultPackage(std::string_view name)
{
    // Called for its exception: an unknown name throws before default_ changes, and the find below
    // cannot miss.
    GetPackage(name);
    default_ = packages_.find(name)->second;
}

ResourcePackage& AssetService::DefaultPackage()
{
    if (!default_)
        throw AssetError("asset service: no default package is set");
    return *default_;
}

void AssetService::Shutdown()
{
    for (auto& [name, package] : packages_)
        package->Shutdown();
    packages_.clear();
    default_.reset();
}

} // namespace qel::assets
