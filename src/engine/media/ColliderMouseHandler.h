// Implemented by components that want the pointer's mouse events on their object's colliders:
// enter when the pointer comes over a collider, over every frame while it stays, exit when it
// leaves; down when the left button goes down over it, up when that button is released (on the
// collider that got the down, wherever the pointer is then). Derive a component from it as well
// as from Component; the physics frame system calls it on the main thread.
#pragma once

namespace qel::engine {

class ColliderMouseHandler {
public:
    virtual ~ColliderMouseHandler() = default;
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
};

} // namespace qel::engine
