// One surface layer of a terrain: its diffuse texture and how it tiles. Plain data; shared by the
// terrain data that use it; main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/ui/Texture2D.h"

namespace qel::engine {

class TerrainLayer final : public Asset {
    QEL_CLASS(TerrainLayer, (Asset), (diffuseTexture, tileSize, tileOffset), (), ())

    explicit TerrainLayer(std::string name = "TerrainLayer") : Asset(std::move(name)) {}

    std::string_view GetTypeName() const override { return TypeName; }

    std::shared_ptr<Texture2D> diffuseTexture;
    Vector2 tileSize{15, 15};
    Vector2 tileOffset{0, 0};
};

} // namespace qel::engine
