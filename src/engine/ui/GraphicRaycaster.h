// Finds the graphics of its canvas under a screen point, for the event system: graphics that
// are active, enabled and raycast targets, whose rect (and alpha test) contains the point, in
// draw order (a later sibling or a deeper child draws on top). A nested canvas with a ray caster
// of its own answers for its graphics itself. The canvas's graphics are listed once and listed
// again only when the hierarchy changes (GameObject::StructureVersion); Refresh tells the event
// system whether anything that decides a hit changed since the last frame. Sits on the canvas's
// object. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace qel::engine {

class Canvas;

class GraphicRaycaster : public Component {
    QEL_CLASS(GraphicRaycaster, (Component), (ignoreReversedGraphics), (), ())

    // Kept for content that sets it; graphics are never seen from behind headless.
    bool ignoreReversedGraphics = true;

    // Appends the hits, in no particular order; the event system sorts them.
    void Raycast(Vector2 screen, std::vector<RaycastResult>& results);
    // Brings the list of graphics and what it saw of them up to date, and returns a version that
    // changes whenever something that decides what lies under screen changed since the last
    // call (a graphic moved, appeared, went or changed its hit settings, the canvas or its camera
    // changed, another screen point was asked for). Versions are unique across ray casters.
    std::uint64_t Refresh(Vector2 screen);
    // Raycast as of the last Refresh, for the screen point it was given.
    void Cast(std::vector<RaycastResult>& results) const;
    // Enabled ray casters in the order they were enabled.
    static const std::vector<GraphicRaycaster*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;

private:
    // A canvas at or under the ray caster's, with the sorting order its graphics take.
    struct Level {
        Ref<Canvas> canvas;
        int parent = -1; // -1 for the ray caster's own canvas
        int sortingOrder = 0;
    };
    // One graphic in draw order, and what was seen of it.
    struct Entry {
        Ref<Graphic> graphic;
        const void* graphicAddress = nullptr; // only to prefetch; graphic says whether it lives
        const RectTransform* rect = nullptr;
        int level = 0;
        int depth = 0;
        std::uint64_t placement = 0;
        Graphic::HitSettings settings;
    };
    // What decides the hits of the whole canvas.
    struct CanvasState {
        bool live = false;
        float cameraDepth = 0;
        Vector2 screen{0};
        std::optional<Vector3> point;
        bool operator==(const CanvasState&) const = default;
    };

    void List();
    void Collect(const GameObject& go, int level, int& depth);
    CanvasState StateFor(Vector2 screen);
    bool RefreshLevels();

    std::vector<Level> levels_;
    std::vector<Entry> entries_;
    std::uint64_t listedAt_ = 0;
    bool listed_ = false;
    CanvasState seen_;
    std::uint64_t version_ = 0;
};

} // namespace qel::engine
