/*
 * A pass that fails its check changes nothing; one that passes either starts the sliding routine
 * or places the mover at once. Both ways end in Arrived when hiding is asked for.
 */
#include "bindings/QelBindUIMoveToTarget.h"

#include <glm/geometric.hpp>

#include "bindings/MoveTowards.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace qel {

QelBindUIMoveToTarget::QelBindUIMoveToTarget()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindUIMoveToTarget::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (!Check())
        return;
    if (IsTrack) {
        StartRoutine("MoveToTarget", MoveToTarget());
        return;
    }
    MovePos->set_position(TargetPos->get_position());
    if (IsAriveHide)
        Arrived();
}

engine::Routine QelBindUIMoveToTarget::MoveToTarget()
{
    // Both positions are read anew each frame, so a moving target is followed. The mover isn't
    // snapped at the end and stays where it came within range.
    while (glm::distance(MovePos->get_position(), TargetPos->get_position()) > ArriveDistance) {
        // Scaling by the frame time keeps the speed independent of the frame rate: Speed 5 and a
        // 0.02 s frame give 0.1 units.
        const float step = Speed * static_cast<float>(engine::Time::get_deltaTime());
        MovePos->set_position(MoveTowards(MovePos->get_position(), TargetPos->get_position(), step));
        co_await engine::NextFrame();
    }
    if (IsAriveHide)
        Arrived();
}

void QelBindUIMoveToTarget::Arrived()
{
    // Deactivating ends every "MoveToTarget" of this object, so all instances stop together.
    get_gameObject().SetActive(false);
}

} // namespace qel
