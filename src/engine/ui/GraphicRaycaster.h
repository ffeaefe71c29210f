// Finds the graphics of its canvas under a screen point, for the event system: graphics that
// are active, enabled and raycast targets, whose rect (and alpha test) contains the point, in
// draw order (a later sibling or a deeper child draws on top). A nested canvas with a ray caster
// of its own answers for its graphics itself. Sits on the canvas's object. Main thread.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"

namespace qel::engine {

class Canvas;

class GraphicRaycaster : public Component {
    QEL_CLASS(GraphicRaycaster, (Component), (ignoreReversedGraphics), (), ())

    // Kept for content that sets it; graphics are never seen from behind headless.
    bool ignoreReversedGraphics = true;

    // Appends the hits, in no particular order; the event system sorts them.
    void Raycast(Vector2 screen, std::vector<RaycastResult>& results) const;
    // Enabled ray casters in the order they were enabled.
    static const std::vector<GraphicRaycaster*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect(const GameObject& go, Vector2 screen, float cameraDepth, int sortingOrder, int& depth,
                 std::vector<RaycastResult>& results) const;
};

} // namespace qel::engine
