// Re-applies baked lighting to a scene that came from a content package: GetMeshs (an authoring
// step) records every mesh renderer below with its lightmap index and scale-offset; when enabled,
// a frame later, Switch installs the lightmaps built from the texture lists (and Probes) as the
// scene's, and SetMeshs gives each recorded renderer its index and scale-offset back.
// A component; main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/media/LightProbes.h"
#include "engine/media/LightmapData.h"
#include "engine/media/MeshRenderer.h"
#include "lua/HotfixSlot.h"

namespace qel {

class LightingDataControl : public engine::Component {
    QEL_CLASS(LightingDataControl, (engine::Component),
              (Probes, data, Dirtexture2Ds, Lighttexture2Ds, Shadowtexture2Ds, meshes, lightIndexs, offSets, GetMeshs,
               SetMeshs, SearchChildren, Switch, Generate, OnEnable),
              (), ())
    QEL_HOTFIX_CLASS(LightingDataControl, void())

    LightingDataControl();

    std::shared_ptr<engine::LightProbes> Probes;
    std::vector<engine::LightmapData> data = std::vector<engine::LightmapData>(4);
    std::vector<std::shared_ptr<engine::Texture2D>> Dirtexture2Ds;
    std::vector<std::shared_ptr<engine::Texture2D>> Lighttexture2Ds;
    std::vector<std::shared_ptr<engine::Texture2D>> Shadowtexture2Ds;
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    std::vector<int> lightIndexs;
    std::vector<engine::Vector4> offSets;

    void GetMeshs();
    void SetMeshs();
    // Records the lightmapped mesh renderers of parent's descendants, depth first.
    void SearchChildren(engine::Transform* parent);
    void Switch();
    void Generate();
    void OnEnable() override;

private:
    engine::Routine Apply();
};

} // namespace qel
