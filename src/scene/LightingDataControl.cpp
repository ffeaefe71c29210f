/*
 * Records lightmap settings from the renderers below this object and writes them back later. The
 * lists meshes, lightIndexs and offSets run in parallel, entry i of each describing the same
 * renderer, so they must be filled and cleared together. OnEnable starts Apply, which calls Switch
 * and SetMeshs without a wait between them, so the lightmaps and the indices into them change in
 * the same step.
 */
#include "scene/LightingDataControl.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/media/LightmapSettings.h"

namespace qel {

LightingDataControl::LightingDataControl()
{
    QEL_HOTFIX_CTOR(void());
}

void LightingDataControl::GetMeshs()
{
    QEL_HOTFIX(GetMeshs);
    meshes.clear();
    lightIndexs.clear();
    offSets.clear();
    SearchChildren(&get_transform());
}

void LightingDataControl::SearchChildren(engine::Transform* parent)
{
    QEL_HOTFIX(SearchChildren, parent);
    // The walk starts at the children, so a renderer on this object itself is not recorded.
    for (int i = 0; i < parent->get_childCount(); ++i) {
        engine::Transform& child = parent->GetChild(i);
        // An index of -1 leaves the renderer out, but its descendants are still searched.
        if (auto* renderer = child.GetComponent<engine::MeshRenderer>(); renderer && renderer->lightmapIndex != -1) {
            meshes.emplace_back(renderer);
            lightIndexs.push_back(renderer->lightmapIndex);
            offSets.push_back(renderer->lightmapScaleOffset);
        }
        SearchChildren(&child);
    }
}

void LightingDataControl::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(Component, OnEnable);
    StartRoutine("Apply", Apply());
}

engine::Routine LightingDataControl::Apply()
{
    co_await engine::NextFrame();
    Switch();
    SetMeshs();
}

void LightingDataControl::Switch()
{
    QEL_HOTFIX(Switch);
    // The colour list sets the count; where the direction or shadow list is shorter, those fields
    // keep their defaults.
    std::vector<engine::LightmapData> lightmaps(Lighttexture2Ds.size());
    for (std::size_t i = 0; i < lightmaps.size(); ++i) {
        lightmaps[i].lightmapColor = Lighttexture2Ds[i];
        if (i < Dirtexture2Ds.size())
            lightmaps[i].lightmapDir = Dirtexture2Ds[i];
        if (i < Shadowtexture2Ds.size())
            lightmaps[i].shadowMask = Shadowtexture2Ds[i];
    }
    engine::LightmapSettings::set_lightmaps(std::move(lightmaps));
    // Without Probes, the light probes already set stay in place.
    if (Probes)
        engine::LightmapSettings::set_lightProbes(Probes);
}

void LightingDataControl::SetMeshs()
{
    QEL_HOTFIX(SetMeshs);
    for (std::size_t i = 0; i < meshes.size() && i < lightIndexs.size() && i < offSets.size(); ++i) {
        // An empty reference is passed over while i still advances, so the later entries stay
        // matched.
        if (!meshes[i])
            continue;
        meshes[i]->lightmapIndex = lightIndexs[i];
        meshes[i]->lightmapScaleOffset = offSets[i];
    }
}

void LightingDataControl::Generate()
{
    QEL_HOTFIX(Generate);
    SetMeshs();
}

} // namespace qel
