// Base of the components that change their object's graphic mesh after it is built (gradients,
// outlines). Enabling or disabling one marks the graphic's mesh for a rebuild. Main thread.
#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace qel::engine {

class BaseMeshEffect : public Component, public IMeshModifier {
    QEL_CLASS(BaseMeshEffect, (Component), (get_graphic), (), ())

    // The graphic on the same object, null when there is none.
    Graphic* get_graphic() const { return GetComponent<Graphic>(); }

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    void MarkDirty() const
    {
        if (Graphic* graphic = get_graphic())
            graphic->SetVerticesDirty();
    }
};

} // namespace qel::engine
