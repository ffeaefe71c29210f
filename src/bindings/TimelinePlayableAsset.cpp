/*
 * Builds a new behaviour on each call from copies of the clip's settings, leaving the asset itself
 * unchanged.
 */
#include "bindings/TimelinePlayableAsset.h"

#include "bindings/TimelinePlayableBehaviour.h"

namespace qel {

std::unique_ptr<engine::PlayableBehaviour> TimelinePlayableAsset::CreateBehaviour(engine::PlayableDirector&) const
{
    return std::make_unique<TimelinePlayableBehaviour>(FunctionName, IsPause);
}

} // namespace qel
