// What QelBindCreateAndMoveUI adds to each image it spawns: while its flag is set, the image
// drifts along moveDirection (its own axes) at moveSpeed units per second of game time, and once
// its anchored position has passed the target's along that direction (up: y at or above the
// target's; down: at or below; left: x at or below; right: at or above) it hands itself to
// DestroyMoveImage. A direction that is none of the four never arrives. A component; main thread.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "lua/HotfixSlot.h"

namespace qel {

class UIMoveClass : public engine::Component {
    QEL_CLASS(UIMoveClass, (engine::Component),
              (isStart, myRectTransform, targetRectTransform, moveDirection, moveSpeed, Init, SetIsStart, Update), (), ())
    QEL_HOTFIX_CLASS(UIMoveClass, void())

    UIMoveClass();

    bool isStart = false;
    engine::Ref<engine::RectTransform> myRectTransform;
    engine::Ref<engine::RectTransform> targetRectTransform;
    engine::Vector3 moveDirection{0, 0, 0};
    float moveSpeed = 0;
    // Called once the image has arrived; the spawner destroys it.
    std::function<void(UIMoveClass*)> DestroyMoveImage;

    // Takes its own rect, puts it at start's anchored position, and keeps the rest.
    void Init(engine::RectTransform* start, engine::RectTransform* end, const engine::Vector3& direction, float speed,
              bool running, std::function<void(UIMoveClass*)> destroyMoveImage);
    void SetIsStart(bool value);
    void Update() override;

private:
    bool HasArrived() const;
};

} // namespace qel
