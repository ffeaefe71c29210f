// A mesh effect that tints its object's graphic with a two-colour gradient at an angle: Color2 at
// one side, Color1 at the other, evenly blended between, multiplied into each vertex's colour.
// Angle 0 runs from Color2 at the bottom to Color1 at the top; the default -90 from Color1 on the
// left to Color2 on the right. A component beside a graphic; main thread.
#pragma once

#include "engine/ui/BaseMeshEffect.h"
#include "lua/HotfixSlot.h"

namespace qel {

class UIGradient : public engine::BaseMeshEffect {
    QEL_CLASS(UIGradient, (engine::BaseMeshEffect), (Color1, Color2, Angle, ModifyMesh), (), ())
    QEL_HOTFIX_CLASS(UIGradient, void())

    UIGradient();

    engine::Color Color1{1, 1, 1, 1};
    engine::Color Color2{1, 1, 1, 1};
    // Degrees.
    float Angle = -90;

    void ModifyMesh(engine::VertexHelper& vh) override;
};

} // namespace qel
