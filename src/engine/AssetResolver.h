// Where the template loader gets the assets that fields name with {"asset": "location"}: the
// built-in folder, later the content packages. Implementations own and cache what they load.
// Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Asset.h"

namespace qel::engine {

class AssetResolver {
public:
    virtual ~AssetResolver() = default;

    // The asset at location, wanted as the asset class typeName ("TextAsset", "Template"); none
    // when nothing is at that location. Throws when something is there but does not load. The
    // caller checks the class of what it gets.
    [[nodiscard]] virtual std::shared_ptr<Asset> Load(std::string_view location, std::string_view typeName) = 0;
};

} // namespace qel::engine
