/*
 * Plays a looping hint from Update: turn, step, fade, and reset on arrival. UpdateView stores the
 * bound condition in _isDrag, which Update reads to hold the arrow still. Awake records the
 * starting position before Update can move the arrow, and _amount carries the fade from frame to
 * frame.
 */
#include "bindings/QelBindDragArrow.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "bindings/LocalPosition.h"
#include "bindings/RequiredField.h"
#include "engine/Time.h"

namespace qel {
namespace {

constexpr float ArrivedWithin = 0.01f;

// Goes at most step along the straight line and never past the end: from 0 to 10 with step 4 it
// gives 4, 8, 10. With a step of 0 or more, a distance of 0 takes the first branch, which avoids a
// division by zero.
engine::Vector3 MoveTowards(const engine::Vector3& from, const engine::Vector3& to, float step)
{
    const engine::Vector3 way = to - from;
    const float distance = glm::length(way);
    return distance <= step ? to : from + way / distance * step;
}

} // namespace

QelBindDragArrow::QelBindDragArrow()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindDragArrow::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Awake);
    QelBindBoolen::Awake();
    _orignalPos = LocalPositionOf(get_transform());
}

void QelBindDragArrow::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, OnEnable);
    LookAtTarget();
}

void QelBindDragArrow::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Update);
    LookAtTarget();
    if (_isDrag) {
        // Refilled while resting, so that the next slide starts its fade from opaque.
        _amount = 1;
        return;
    }
    const engine::Vector3 target = RequiredField(Target, *this, "Target").get_position();
    const engine::Vector3 position = get_transform().get_position();
    // The position was read before the step, so a step that lands on the target counts as arrival
    // only in the next Update.
    if (glm::distance(position, target) > ArrivedWithin) {
        const float deltaTime = static_cast<float>(engine::Time::get_deltaTime());
        get_transform().set_position(MoveTowards(position, target, Speed * deltaTime));
        // With MinusSpeed 1 the fade from 1 to 0 takes ten seconds. It stops once _amount is
        // negative, so the last alpha written can lie slightly below 0.
        if (_amount >= 0) {
            _amount -= MinusSpeed * deltaTime * 0.1f;
            SetIconAlpha(_amount);
        }
        return;
    }
    _amount = 1;
    SetIconAlpha(1);
    ResetPoint();
}

void QelBindDragArrow::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    _isDrag = Check();
    if (_isDrag) {
        ResetPoint();
        SetIconAlpha(1);
    }
}

// At the target itself there is no direction to look in: the arrow keeps its turn.
void QelBindDragArrow::LookAtTarget()
{
    get_transform().LookAt(RequiredField(Target, *this, "Target"));
}

void QelBindDragArrow::ResetPoint() const
{
    // The recorded numbers are local to this object's parent; Point takes the same numbers
    // relative to its own parent.
    SetLocalPosition(RequiredField(Point, *this, "Point"), _orignalPos);
}

void QelBindDragArrow::SetIconAlpha(float alpha) const
{
    RequiredField(Icon, *this, "Icon").color = engine::Color{1, 1, 1, alpha};
}

} // namespace qel
