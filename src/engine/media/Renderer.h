// What every renderer of a scene object has: its materials and where its baked light comes from
// (the lightmap's index, -1 for none, and the scale and offset into it). Plain data: nothing is
// drawn. A component base, owned by its scene object; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/media/Material.h"

namespace qel::engine {

class Renderer : public Component {
    QEL_CLASS(Renderer, (Component),
              (sharedMaterials, lightmapIndex, lightmapScaleOffset, get_sharedMaterial, set_sharedMaterial, get_material,
               get_materials),
              (), ())

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int lightmapIndex = -1;
    // (scale x, scale y, offset x, offset y) into the lightmap.
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

    // The first material; null when there is none. Setting it replaces the first one.
    std::shared_ptr<Material> get_sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void set_sharedMaterial(std::shared_ptr<Material> material);
    // The same materials: headless renderers do not copy them per object.
    std::shared_ptr<Material> get_material() const { return get_sharedMaterial(); }
    const std::vector<std::shared_ptr<Material>>& get_materials() const { return sharedMaterials; }
};

} // namespace qel::engine
