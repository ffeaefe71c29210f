// What the event system tells a handler about the pointer: which it is (the mouse, or the finger of
// a touch), where it is and was pressed, its movement since the last event (delta, screen pixels),
// which button, and the objects the press, the drag and the hover went to. One lives in the event system per pointer; handlers get it by
// reference for the duration of the call. Main thread.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace qel::engine {

class Graphic;

// One thing the pointer is over, topmost first in a list of results.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector3 worldPosition{0, 0, 0};
    Vector2 screenPosition{0, 0};
    // Canvases seen through a camera sort by its depth; overlay canvases draw above them all.
    float cameraDepth = 0;
    int sortingOrder = 0;
    // Draw order within its canvas: higher draws later, on top.
    int depth = 0;
    bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(InputButton, Left, Right, Middle)

    QEL_CLASS(PointerEventData, (),
              (pointerId, position, delta, pressPosition, scrollDelta, button, clickCount, dragging, useDragThreshold,
               eligibleForClick, pointerEnter, pointerPress, pointerDrag, get_pointerCurrentRaycast),
              (), ())

    static constexpr int MousePointerId = -1;

    // The finger id of the touch that drives the pointer, or MousePointerId.
    int pointerId = MousePointerId;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};
    InputButton button = InputButton::Left;
    int clickCount = 0;
    bool dragging = false;
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    // The objects the pointer is over, the hit object and its ancestors.
    std::vector<Ref<GameObject>> hovered;

    const RaycastResult& get_pointerCurrentRaycast() const { return pointerCurrentRaycast; }
};

} // namespace qel::engine
