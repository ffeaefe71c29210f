// Implemented by components that want to hear of collider contacts through a trigger: when a
// collider starts to overlap a trigger collider, each side's object hears of the other's
// collider once, until they part and meet again. Derive a component from it as well as from
// Component; the physics frame system calls it on the main thread.
#pragma once

namespace qel::engine {

class Collider;

class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
};

} // namespace qel::engine
