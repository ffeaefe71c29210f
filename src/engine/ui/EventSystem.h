// Turns the pointer into UI events, once per frame before Start and Update (a frame system):
// it casts the pointer against the ray casters' graphics (topmost first: a higher camera depth,
// overlay above cameras, a higher sorting order, then later in draw order) in the frames where
// the pointer, a button, the touches or what the ray casters see changed, and delivers enter
// and exit as the hovered objects change, down, up and click for the left button (or the first
// touch while one is on the screen: its begin presses, its end releases), begin drag,
// drag and end drag once the pointer has moved pixelDragThreshold pixels from its press, drop
// and scroll. Events go to the hit object or its nearest ancestor that handles them. The drag
// deltas add up to the pointer's movement since the press: the first drag event carries the
// movement made before the drag began. The first enabled event system is the current one.
// Main thread.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"

namespace qel::engine {

class GraphicRaycaster;
class Runtime;

class EventSystem : public Component {
    QEL_CLASS(EventSystem, (Component), (pixelDragThreshold, get_current, IsPointerOverGameObject), (), ())

    // Runs after input sampling.
    static constexpr int FrameOrder = 100;

    int pixelDragThreshold = 10;

    // The event system in use; null when none is enabled.
    static EventSystem* get_current();
    // Whether the pointer was over a raycast-target graphic when events were last delivered.
    bool IsPointerOverGameObject() const { return pointerOverUi_; }
    // Every graphic under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    // The same as of the ray casters' last Refresh.
    std::vector<RaycastResult> CastAll() const;
    const PointerEventData& Pointer() const { return pointer_; }
    // One frame of event delivery; the frame system calls it.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    // This frame's pointer: the first touch while there is one, else the mouse and its left button.
    struct PointerInput {
        int id;
        Vector2 position;
        bool down;
        bool up;
    };
    static PointerInput ReadPointer();
    void ProcessHover(GameObject* hit);
    void ProcessPress(GameObject* hit);
    void ProcessDrag();
    void ProcessRelease(GameObject* hit);
    void ResetPointer();

    PointerEventData pointer_;
    // What the last cast was made for: the cast is made again only when the pointer, a button,
    // the touches, the ray casters or what they see changed.
    bool cast_ = false;
    int touchCount_ = 0;
    std::vector<std::pair<const GraphicRaycaster*, std::uint64_t>> castFor_;
    Vector2 lastDragPosition_{0, 0};
    bool pointerOverUi_ = false;
    Runtime* runtime_ = nullptr;
    std::uint64_t frameSystem_ = 0;
};

} // namespace qel::engine
