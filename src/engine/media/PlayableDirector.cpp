/*
 * Drives the behaviours of a timeline's clips from one clock. Play or Evaluate builds the graph,
 * Update advances time_ and applies the wrap mode, and EvaluateAt compares the time with each clip
 * and sends play, pause and frame calls. Stop takes the graph apart. Behaviours may call back into
 * the director, so methods change their own state before notifying and walk the graph through a
 * local shared pointer.
 */
#include "engine/media/PlayableDirector.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace qel::engine {

// Needs a non-null playableAsset, which both callers check. Clips on muted tracks get no instance
// and so hear nothing.
void PlayableDirector::BuildGraph()
{
    auto graph = std::make_shared<Graph>();
    for (const TimelineTrack& track : playableAsset->Tracks())
        if (!track.muted)
            for (const TimelineClip& clip : track.clips)
                graph->push_back(ClipInstance{&clip, clip.asset->CreateBehaviour(*this)});
    // Stored before OnGraphStart goes out, so a behaviour that calls back finds the graph in
    // place.
    graph_ = graph;
    graphAsset_ = playableAsset;
    for (ClipInstance& instance : *graph)
        instance.behaviour->OnGraphStart();
}

void PlayableDirector::Play()
{
    if (!playableAsset) {
        Log::Warning("PlayableDirector on {} has no timeline to play", get_gameObject().GetPath());
        return;
    }
    // A replaced asset means a new graph. Stop also leaves the state Paused, so the test for
    // Playing below does not end the call early.
    if (graph_ && graphAsset_ != playableAsset)
        Stop();
    if (!graph_)
        BuildGraph();
    if (state_ == PlayState::Playing)
        return;
    state_ = PlayState::Playing;
    EvaluateAt(0);
}

void PlayableDirector::Pause()
{
    if (state_ != PlayState::Playing)
        return;
    state_ = PlayState::Paused;
    if (auto graph = graph_)
        for (ClipInstance& instance : *graph)
            if (instance.playing)
                NotifyPause(instance, PlayState::Paused);
}

void PlayableDirector::Resume()
{
    // Stop leaves no graph, which is how a stopped director is told from a paused one; both have
    // the state Paused.
    if (graph_ && state_ == PlayState::Paused)
        Play();
}

void PlayableDirector::Stop()
{
    // Kept because the pause notices must report the state from before the stop.
    const PlayState was = state_;
    state_ = PlayState::Paused;
    time_ = initialTime;
    // Moved out, so a Stop called from one of the notifications below finds no graph and returns.
    auto graph = std::move(graph_);
    graphAsset_.reset();
    if (!graph)
        return;
    // Every playing clip hears its pause before the first OnGraphStop.
    for (ClipInstance& instance : *graph)
        if (instance.playing)
            NotifyPause(instance, was);
    for (ClipInstance& instance : *graph)
        instance.behaviour->OnGraphStop();
}

void PlayableDirector::Evaluate()
{
    if (!playableAsset)
        return;
    if (graph_ && graphAsset_ != playableAsset)
        Stop();
    if (!graph_)
        BuildGraph();
    EvaluateAt(0);
}

void PlayableDirector::set_time(double seconds)
{
    // There is no upper limit here; while playing, Update deals with a time past the end.
    time_ = std::max(0.0, seconds);
}

void PlayableDirector::NotifyPause(ClipInstance& instance, PlayState effective)
{
    // Cleared before the call, so a Stop made from inside OnBehaviourPause does not notify this
    // clip again.
    instance.playing = false;
    instance.behaviour->OnBehaviourPause({time_ - instance.clip->start, 0, effective});
}

// A notification may pause, stop or replay the director: the state is read afresh for every clip,
// and the loop ends when the graph it walks has been torn down.
void PlayableDirector::EvaluateAt(double deltaTime)
{
    auto graph = graph_;
    if (!graph)
        return;
    for (ClipInstance& instance : *graph) {
        if (graph_ != graph)
            return;
        const bool inside = instance.clip->Contains(time_);
        // Clip time counts from the clip's start: at time 5, a clip starting at 3 gets 2.
        const PlayableFrame frame{time_ - instance.clip->start, deltaTime, state_};
        if (inside && !instance.playing && state_ == PlayState::Playing) {
            instance.playing = true;
            instance.behaviour->OnBehaviourPlay(frame);
        } else if (!inside && instance.playing) {
            NotifyPause(instance, PlayState::Paused);
        }
        // The graph is compared again because the play notice just sent may have stopped the
        // director.
        if (inside && graph_ == graph) {
            instance.behaviour->PrepareFrame(frame);
            instance.behaviour->ProcessFrame(frame);
        }
    }
}

void PlayableDirector::ReachEnd()
{
    const double duration = get_duration();
    switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
        time_ = duration;
        return;
    case DirectorWrapMode::Loop:
        // With a duration of 10, a time of 10.25 wraps to 0.25, keeping the overshoot. The test
        // avoids fmod by zero, which gives NaN.
        time_ = duration > 0 ? std::fmod(time_, duration) : 0;
        return;
    case DirectorWrapMode::None:
        time_ = duration;
        EvaluateAt(0); // clips ending at the end are told they stopped playing
        Stop();
        return;
    }
}

void PlayableDirector::Update()
{
    if (state_ != PlayState::Playing || !graph_)
        return;
    const double delta = Time::get_deltaTime();
    time_ += delta;
    if (time_ >= get_duration()) {
        ReachEnd();
        // In None mode ReachEnd has already evaluated the end and stopped; Hold and Loop go on to
        // the evaluation below.
        if (state_ != PlayState::Playing)
            return;
    }
    EvaluateAt(delta);
}

void PlayableDirector::OnEnable()
{
    // Runs at each enable, not just the first, so a director that was disabled, and thereby
    // stopped, plays again.
    if (playOnAwake && playableAsset)
        Play();
}

void PlayableDirector::OnDisable()
{
    Stop();
}

void PlayableDirector::OnDestroy()
{
    Stop();
}

} // namespace qel::engine
