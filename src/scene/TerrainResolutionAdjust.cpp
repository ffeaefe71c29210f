/*
 * Replaces the terrain's data at start with a rescaled copy, first filling in the terrain and
 * canvas if they are unset.
 */
#include "scene/TerrainResolutionAdjust.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace qel {

void TerrainResolutionAdjust::Start()
{
    if (!m_Terrain)
        m_Terrain = GetComponent<engine::Terrain>();
    if (!canvas) {
        engine::Transform* top = &get_transform();
        // Climbs to the root; an object without a parent serves as its own canvas.
        while (top->get_parent())
            top = top->get_parent();
        canvas = top;
    }
    if (!m_Terrain || !m_Terrain->terrainData)
        return;
    const engine::TerrainData& old = *m_Terrain->terrainData;
    oldSize = old.get_size();
    // A new object is built so that the old data, which others may share, keeps its size.
    auto fresh = std::make_shared<engine::TerrainData>(old.get_name());
    const int resolution = old.get_heightmapResolution();
    fresh->set_heightmapResolution(resolution);
    fresh->set_alphamapResolution(old.get_alphamapResolution());
    fresh->set_baseMapResolution(old.get_baseMapResolution());
    fresh->SetDetailResolution(old.get_detailResolution(), old.get_detailResolutionPerPatch());
    // The x scale applies to all three axes: (100, 50, 100) at 0.5 becomes (50, 25, 50).
    fresh->set_size(oldSize * canvas->localScale.x);
    fresh->SetHeights(0, 0, resolution, resolution, old.GetHeights(0, 0, resolution, resolution));
    fresh->set_terrainLayers(old.get_terrainLayers());
    // Must stay last, since old refers to the data being replaced here.
    m_Terrain->terrainData = std::move(fresh);
}

} // namespace qel
