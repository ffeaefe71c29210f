/*
 * Turns a JSON text asset from the built-in folder into a settings object, reporting each failure
 * as a runtime_error that names the location.
 */
#include "content/ResourcesConfig.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace qel {

ResourcesConfig::ResourcesConfig(std::string name, std::vector<std::string> proloadingList)
    : Asset(std::move(name)), ProloadingList(std::move(proloadingList))
{
}

std::shared_ptr<const ResourcesConfig> ResourcesConfig::Load(engine::AssetResolver& builtin, std::string_view name)
{
    const std::string location = "Config/" + std::string(name) + ".json";
    // The cast gives null both for a missing asset and for one that is not text.
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(builtin.Load(location, engine::TextAsset::TypeName));
    if (!text)
        throw std::runtime_error("ResourcesConfig: the built-in folder has no settings " + location);
    // Malformed JSON, a missing "ProloadingList" and a list holding non-strings all end in the
    // catch below.
    try {
        const auto json = nlohmann::json::parse(text->get_text());
        return std::make_shared<const ResourcesConfig>(std::string(name),
                                                       json.at("ProloadingList").get<std::vector<std::string>>());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("ResourcesConfig: settings " + location + " do not read: " + e.what());
    }
}

} // namespace qel
