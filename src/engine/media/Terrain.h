// A terrain in the scene: the scene object's placement and the terrain data it shows. Plain data:
// nothing is drawn. A component, owned by its scene object; main thread only.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/media/TerrainData.h"

namespace qel::engine {

class Terrain final : public Component {
    QEL_CLASS(Terrain, (Component), (terrainData), (), ())

    std::shared_ptr<TerrainData> terrainData;
};

} // namespace qel::engine
