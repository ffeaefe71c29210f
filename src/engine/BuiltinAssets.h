// The assets that ship with the player, read from the built-in folder: a location is a path
// relative to it ("UI/Panel.prefab"); a ".prefab" loads as a Template, any other file as a
// TextAsset. A loaded asset is handed out again while someone still holds it. Also the scene
// source that reads "<built-in folder>/Scenes/<name>.scene". Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/AssetResolver.h"
#include "engine/SceneManager.h"
#include "engine/TypeRegistry.h"

namespace qel::engine {

class BuiltinAssets final : public AssetResolver {
public:
    explicit BuiltinAssets(std::filesystem::path folder, const TypeRegistry& registry = TypeRegistry::Default());

    // Refuses (throws) locations that are absolute or climb out of the folder.
    std::shared_ptr<Asset> Load(std::string_view location, std::string_view typeName) override;

private:
    std::shared_ptr<Asset> Read(const std::string& location, const std::filesystem::path& file);

    std::filesystem::path folder_;
    const TypeRegistry& registry_;
    std::map<std::string, std::weak_ptr<Asset>, std::less<>> loaded_;
    // Templates being loaded, to refuse one that contains itself.
    std::set<std::string, std::less<>> loading_;
};

// Builds the scene called name from "<folder>/Scenes/<name>.scene"; its asset fields load
// through a BuiltinAssets over the same folder.
SceneManager::SceneSource BuiltinSceneSource(std::filesystem::path folder,
                                             const TypeRegistry& registry = TypeRegistry::Default());

} // namespace qel::engine
