// Swaps the "Standard" shader of a model's materials for the resource manager's replacement
// shader each time the component is enabled, so content built against the stock shader draws
// with the player's. A component; Renderer is set on the scene object. Main thread only.
#pragma once

#include "engine/Component.h"
#include "engine/media/MeshRenderer.h"

namespace qel {

class LoadStandard final : public engine::Component {
    QEL_CLASS(LoadStandard, (engine::Component), (Renderer), (), ())

    static constexpr std::string_view StandardShaderName = "Standard";

    engine::Ref<engine::MeshRenderer> Renderer;

    void OnEnable() override;
};

} // namespace qel
