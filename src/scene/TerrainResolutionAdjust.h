// Rescales a terrain to the canvas it sits under: when it starts, the terrain (its own when
// unset) gets a fresh copy of its data with every resolution, height and layer kept and its size
// multiplied by the canvas's local x scale (the root of its own transform when unset).
// A component; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/media/Terrain.h"

namespace qel {

class TerrainResolutionAdjust : public engine::Component {
    QEL_CLASS(TerrainResolutionAdjust, (engine::Component), (m_Terrain, canvas, oldSize), (), ())

    engine::Ref<engine::Terrain> m_Terrain;
    engine::Ref<engine::Transform> canvas;
    engine::Vector3 oldSize{0, 0, 0};

    void Start() override;
};

} // namespace qel
