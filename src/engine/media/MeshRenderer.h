// The renderer of a model: a Renderer with nothing more headless. A component, owned by its scene
// object; main thread only.
#pragma once

#include "engine/media/Renderer.h"

namespace qel::engine {

class MeshRenderer final : public Renderer {
    QEL_CLASS(MeshRenderer, (Renderer), (), (), ())
};

} // namespace qel::engine
