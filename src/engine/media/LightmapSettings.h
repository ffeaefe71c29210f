// The baked lighting in use: the lightmaps renderers index with their lightmapIndex, and the
// light probes. One set for the process, replaced when content installs a scene's lighting.
// Plain data; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/Describe.h"
#include "engine/media/LightProbes.h"
#include "engine/media/LightmapData.h"

namespace qel::engine {

class LightmapSettings {
    QEL_CLASS(LightmapSettings, (), (get_lightmaps, set_lightmaps, get_lightProbes, set_lightProbes), (), ())

    static const std::vector<LightmapData>& get_lightmaps();
    static void set_lightmaps(std::vector<LightmapData> lightmaps);
    // None when no probes are installed.
    static const std::shared_ptr<LightProbes>& get_lightProbes();
    static void set_lightProbes(std::shared_ptr<LightProbes> probes);
};

} // namespace qel::engine
