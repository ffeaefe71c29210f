/*
 * Turns a location into a normalised path that serves as the cache key, reads the file under it,
 * and keeps only a weak reference to the result. A template is built by a TemplateLoader that gets
 * this same object as its resolver, so the assets it names come back through Load while the outer
 * call is still running. The scene source shares one such cache among the scenes it builds.
 */
#include "engine/BuiltinAssets.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/ContentLoadError.h"
#include "engine/Template.h"
#include "engine/TemplateLoader.h"

namespace qel::engine {

namespace {

// The location as a path inside the folder; anything that could lead out of it is refused.
std::filesystem::path Inside(std::string_view location)
{
    // Normalised first, so that climbing shows at the front: "UI/../../a.txt" becomes "../a.txt"
    // and is refused, while "UI/../a.txt" becomes "a.txt" and passes.
    const std::filesystem::path relative = std::filesystem::path(std::string(location)).lexically_normal();
    if (relative.empty() || relative.has_root_path() || *relative.begin() == "..")
        throw std::invalid_argument(fmt::format("location \"{}\" is outside the built-in folder", location));
    return relative;
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ContentLoadError(file.string(), "", "",
                               "cannot be read: " + std::error_code(errno, std::generic_category()).message());
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

} // namespace

BuiltinAssets::BuiltinAssets(std::filesystem::path folder, const TypeRegistry& registry)
    : folder_(std::move(folder)), registry_(registry)
{
}

std::shared_ptr<Asset> BuiltinAssets::Load(std::string_view location, std::string_view)
{
    const std::filesystem::path relative = Inside(location);
    const std::string key = relative.generic_string();
    // An entry whose asset nobody holds any more fails to lock, and the file is read again below.
    if (auto it = loaded_.find(key); it != loaded_.end())
        if (auto asset = it->second.lock())
            return asset;
    const std::filesystem::path file = folder_ / relative;
    if (!std::filesystem::is_regular_file(file))
        return nullptr;
    // The key enters loaded_ only after Read returns, so a template that reaches itself through
    // its fields is not found above but is still in loading_; without this check the loading would
    // recurse without end.
    if (loading_.contains(key))
        throw std::runtime_error(fmt::format("template \"{}\" contains itself", key));
    auto asset = Read(key, file);
    loaded_[key] = asset;
    return asset;
}

std::shared_ptr<Asset> BuiltinAssets::Read(const std::string& location, const std::filesystem::path& file)
{
    std::string text = ReadText(file);
    if (file.extension() != ".prefab")
        return std::make_shared<TextAsset>(file.stem().string(), std::move(text));
    loading_.insert(location);
    // Takes the mark away on every exit, also when the loader throws; otherwise a later try would
    // be refused as containing itself.
    struct Finished {
        std::set<std::string, std::less<>>& loading;
        const std::string& location;
        ~Finished() { loading.erase(location); }
    } finished{loading_, location};
    return std::make_shared<Template>(TemplateLoader(registry_, this).LoadTemplate(text, file.string()));
}

SceneManager::SceneSource BuiltinSceneSource(std::filesystem::path folder, const TypeRegistry& registry)
{
    // Held by the returned function, so the cache lives as long as that does. The registry is
    // captured by reference and must outlive it.
    auto assets = std::make_shared<BuiltinAssets>(folder, registry);
    return [assets, scenes = folder / "Scenes", &registry](std::string_view name) {
        if (name.empty() || name.find('/') != std::string_view::npos)
            throw std::invalid_argument(fmt::format("\"{}\" is not a scene name", name));
        const std::filesystem::path file = scenes / (std::string(name) + ".scene");
        if (!std::filesystem::is_regular_file(file))
            throw std::runtime_error(fmt::format("no scene \"{}\" in {}", name, scenes.string()));
        return TemplateLoader(registry, assets.get()).LoadScene(ReadText(file), file.string());
    };
}

} // namespace qel::engine
