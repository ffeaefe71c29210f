/*
 * A pass filters out values meant for another mover or naming no target, stores the chosen index
 * and then starts the routine or places the mover directly. Both ways find the destination through
 * Target(), so the index has to be stored first.
 */
#include "bindings/QelBindUIMoveToTargets.h"

#include <glm/geometric.hpp>

#include "binding/BindConvert.h"
#include "bindings/MoveTowards.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace qel {

QelBindUIMoveToTargets::QelBindUIMoveToTargets()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindUIMoveToTargets::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (Values.size() < 2 || Values[0].IsNone() || Values[1].IsNone())
        return;
    const std::optional<int> mover = ToInt(Values[0]);
    const std::optional<int> number = ToInt(Values[1]);
    // An empty mover also compares unequal to MoveIndex, so its dereference in the log below is
    // reached only with a value. With three targets, numbers 1 to 3 pass and 0 or 4 is ignored.
    if (mover != MoveIndex || !number || *number < 1 || *number > static_cast<int>(TargetPosCommon.size()))
        return;
    _currentTargetIndex = *number - 1;
    engine::Log::Info("{0}: mover {1} to target {2}", get_gameObject().get_name(), *mover, *number);
    if (IsTrack)
        StartRoutine("MoveToTarget", MoveToTarget());
    else
        MovePos->set_position(Target().get_position());
}

engine::Routine QelBindUIMoveToTargets::MoveToTarget()
{
    // Target() is asked anew each frame, so a new choice redirects a routine that is already under
    // way.
    while (glm::distance(MovePos->get_position(), Target().get_position()) > ArriveDistance) {
        const float step = Speed * static_cast<float>(engine::Time::get_deltaTime());
        MovePos->set_position(MoveTowards(MovePos->get_position(), Target().get_position(), step));
        co_await engine::NextFrame();
    }
    MovePos->set_position(Target().get_position());
}

engine::Transform& QelBindUIMoveToTargets::Target() const
{
    // The at() call throws if the list has become too short for the stored index.
    return *TargetPosCommon.at(static_cast<std::size_t>(_currentTargetIndex));
}

} // namespace qel
