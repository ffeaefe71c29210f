#include "bindings/TimelinePlayableBehaviour.h"

#include "engine/Log.h"
#include "script/EventManager.h"

namespace qel {

TimelinePlayableBehaviour::TimelinePlayableBehaviour(std::string functionName, bool isPause)
    : FunctionName(std::move(functionName)), IsPause(isPause)
{
}

void TimelinePlayableBehaviour::OnBehaviourPlay(const engine::PlayableFrame&)
{
    if (isplaying || FunctionName.empty())
        return;
    isplaying = true;
    engine::Log::Info(FunctionName);
    EventManager::ExecuteEvent(FunctionName, FunctionName, IsPause);
}

void TimelinePlayableBehaviour::OnBehaviourPause(const engine::PlayableFrame& frame)
{
    // A pause notification that says Playing comes from the graph being torn down.
    if (frame.effectivePlayState == engine::PlayState::Paused)
        isplaying = false;
}

} // namespace qel
