// The physics frame system: once per frame, after input is sampled and before Start and Update,
// it casts a ray from the main camera through the pointer and delivers mouse enter, over, exit,
// down and up to the ColliderMouseHandler components of the collider under it, then finds the
// collider pairs that began to overlap a trigger since the last frame and delivers
// OnTriggerEnter to the TriggerHandler components of both objects. Installed on the current
// runtime by the first collider enabled there; it ends with the runtime. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "engine/Object.h"
#include "engine/media/Collider.h"

namespace qel::engine {

class Runtime;

class PhysicsEvents {
public:
    // After input sampling, before the UI events.
    static constexpr int FrameOrder = 50;

    // Installs the frame system on the current runtime unless one is installed already.
    static void EnsureInstalled();

    // One frame of event delivery; the frame system calls it.
    void Step();

    ~PhysicsEvents();

private:
    void StepPointer();
    void StepTriggers();

    Ref<Collider> hovered_;
    Ref<Collider> pressed_;
    // Pairs of collider instance ids (lower first) that overlapped, one of them a trigger.
    std::set<std::pair<std::int64_t, std::int64_t>> contacts_;
};

} // namespace qel::engine
