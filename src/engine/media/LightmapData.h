// One baked lightmap of a scene: its colour map, its directional map and its shadow mask (any of
// them may be none). A plain value, kept in the LightmapSettings.
#pragma once

#include <memory>

#include "engine/Describe.h"
#include "engine/ui/Texture2D.h"

namespace qel::engine {

struct LightmapData {
    QEL_CLASS(LightmapData, (), (lightmapColor, lightmapDir, shadowMask), (), ())

    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
    std::shared_ptr<Texture2D> shadowMask;
};

} // namespace qel::engine
