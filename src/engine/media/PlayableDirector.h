// Plays a timeline asset on its scene object: a time in seconds that advances with game time
// while playing, and the behaviours of the timeline's clips, told when that time enters a clip
// (play), when the director pauses inside it or its time leaves it (pause). The graph of
// behaviours is built by Play (or Evaluate) and torn down by Stop. A component, owned by its scene
// object; main thread only. Behaviours may pause, resume or stop the director from a notification.
#pragma once

#include <memory>
#include <vector>

#include <boost/describe/enum.hpp>

#include "engine/Component.h"
#include "engine/media/TimelineAsset.h"

namespace qel::engine {

// What happens when the time reaches the timeline's duration.
enum class DirectorWrapMode { Hold, Loop, None };
BOOST_DESCRIBE_ENUM(DirectorWrapMode, Hold, Loop, None)

class PlayableDirector final : public Component {
    QEL_CLASS(PlayableDirector, (Component),
              (playableAsset, playOnAwake, extrapolationMode, initialTime, Play, Pause, Resume, Stop, Evaluate, get_time,
               set_time, get_duration, get_state),
              (), ())

    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = true;
    // Hold: stay at the end, playing; Loop: start over; None: stop (time back to initialTime).
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    double initialTime = 0;

    // Builds the graph when there is none, then plays from the current time; clips the time is in
    // are told play at once. Without a timeline asset, warns and stays stopped.
    void Play();
    // Keeps the time; clips that were playing are told pause.
    void Pause();
    // Plays on from a pause; does nothing while stopped or playing.
    void Resume();
    // Clips that were playing are told pause, the graph is torn down, the time goes back to
    // initialTime.
    void Stop();
    // Applies the current time now (after a jump with set_time): clips are told play or pause as
    // the time and the state require, and the clips it is in process the frame.
    void Evaluate();
    double get_time() const { return time_; }
    // A jump; negative times are taken as 0. Clips hear of it at the next evaluation.
    void set_time(double seconds);
    double get_duration() const { return playableAsset ? playableAsset->get_duration() : 0; }
    PlayState get_state() const { return state_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct ClipInstance {
        const TimelineClip* clip;
        std::unique_ptr<PlayableBehaviour> behaviour;
        bool playing = false;
    };
    using Graph = std::vector<ClipInstance>;

    void BuildGraph();
    void EvaluateAt(double deltaTime);
    void NotifyPause(ClipInstance& instance, PlayState effective);
    void ReachEnd();

    std::shared_ptr<Graph> graph_;
    // Keeps the clips the graph points at alive even if playableAsset is replaced meanwhile.
    std::shared_ptr<TimelineAsset> graphAsset_;
    double time_ = 0;
    PlayState state_ = PlayState::Paused;
};

} // namespace qel::engine
