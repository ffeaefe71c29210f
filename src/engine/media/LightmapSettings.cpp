/*
 * Holds the process-wide lightmaps and light probes behind static accessors; the setters replace
 * the whole value.
 */
#include "engine/media/LightmapSettings.h"

namespace qel::engine {
namespace {

// A function-local static is built on first use, so code running during static initialisation can
// call this too.
std::vector<LightmapData>& Lightmaps()
{
    static std::vector<LightmapData> lightmaps;
    return lightmaps;
}

std::shared_ptr<LightProbes>& Probes()
{
    static std::shared_ptr<LightProbes> probes;
    return probes;
}

} // namespace

const std::vector<LightmapData>& LightmapSettings::get_lightmaps()
{
    return Lightmaps();
}

void LightmapSettings::set_lightmaps(std::vector<LightmapData> lightmaps)
{
    Lightmaps() = std::move(lightmaps);
}

const std::shared_ptr<LightProbes>& LightmapSettings::get_lightProbes()
{
    return Probes();
}

void LightmapSettings::set_lightProbes(std::shared_ptr<LightProbes> probes)
{
    Probes() = std::move(probes);
}

} // namespace qel::engine
