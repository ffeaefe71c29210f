/*
 * Init sets the position, target and course, and Update then moves the image each frame and tests
 * for arrival. Init has to come first, as Update does nothing without both rects. SetIsStart
 * pauses and resumes the movement without losing the course.
 */
#include "bindings/UIMoveClass.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace qel {

UIMoveClass::UIMoveClass()
{
    QEL_HOTFIX_CTOR(void());
}

void UIMoveClass::Init(engine::RectTransform* start, engine::RectTransform* end, const engine::Vector3& direction,
                       float speed, bool running, std::function<void(UIMoveClass*)> destroyMoveImage)
{
    QEL_HOTFIX(Init, start, end, direction, speed, running, destroyMoveImage);
    myRectTransform = dynamic_cast<engine::RectTransform*>(&get_transform());
    if (myRectTransform && start)
        myRectTransform->anchoredPosition = start->anchoredPosition;
    targetRectTransform = end;
    moveDirection = direction;
    moveSpeed = speed;
    isStart = running;
    DestroyMoveImage = std::move(destroyMoveImage);
}

void UIMoveClass::SetIsStart(bool value)
{
    QEL_HOTFIX(SetIsStart, value);
    isStart = value;
}

void UIMoveClass::Update()
{
    QEL_HOTFIX_OVERRIDE(Component, Update);
    if (!isStart || !myRectTransform || !targetRectTransform)
        return;
    // Scaled by the frame time: at a speed of 200, a frame of 0.02 s moves the image 4 units.
    myRectTransform->Translate(moveDirection * moveSpeed * static_cast<float>(engine::Time::get_deltaTime()));
    // The callback may destroy this component, so it comes last. It is called again each frame
    // while the image stays past the target and isStart stays set.
    if (HasArrived() && DestroyMoveImage)
        DestroyMoveImage(this);
}

// Needs both rects, which Update checks beforehand. Compares only the axis of travel, and not for
// equality, because a step can jump over the target: going up 4 units from 98 gives 102, past a
// target at 100.
bool UIMoveClass::HasArrived() const
{
    const engine::Vector2 at = myRectTransform->anchoredPosition;
    const engine::Vector2 target = targetRectTransform->anchoredPosition;
    if (moveDirection == engine::Vector3(0, 1, 0))
        return at.y >= target.y;
    if (moveDirection == engine::Vector3(0, -1, 0))
        return at.y <= target.y;
    if (moveDirection == engine::Vector3(-1, 0, 0))
        return at.x <= target.x;
    if (moveDirection == engine::Vector3(1, 0, 0))
        return at.x >= target.x;
    return false;
}

} // namespace qel
