// A resource settings asset built into the app: "Config/<name>.json" in the built-in folder, a
// JSON object whose "ProloadingList" names the templates (by short name) to preload. Read by the
// resource manager's LoadConfig; immutable once read; main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetResolver.h"

namespace qel {

class ResourcesConfig final : public engine::Asset {
    QEL_CLASS(ResourcesConfig, (engine::Asset), (ProloadingList), (), ())

    ResourcesConfig(std::string name, std::vector<std::string> proloadingList);

    std::string_view GetTypeName() const override { return TypeName; }

    std::vector<std::string> ProloadingList;

    // The settings called name from builtin; throws when there are none or they do not parse.
    static std::shared_ptr<const ResourcesConfig> Load(engine::AssetResolver& builtin, std::string_view name);
};

} // namespace qel
