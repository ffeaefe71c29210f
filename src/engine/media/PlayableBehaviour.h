// What a timeline clip does while its director plays: the director calls these as its time
// enters, is paused in, and leaves the clip. One behaviour per clip per director, made by the
// clip's PlayableAsset when the director builds its graph and destroyed when it stops. Subsystems
// derive their own; main thread only.
#pragma once

namespace qel::engine {

enum class PlayState { Paused, Playing };

// What a notification is about. time is seconds into the clip; effectivePlayState is the
// director's state as the clip sees it: a pause notification says Paused when the director was
// paused or its time left the clip, Playing when the graph is torn down (Stop) while it played.
struct PlayableFrame {
    double time = 0;
    double deltaTime = 0;
    PlayState effectivePlayState = PlayState::Paused;
};

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;

    // The director built its graph (Play, Evaluate) / tears it down (Stop, disable, destroy).
    virtual void OnGraphStart() {}
    virtual void OnGraphStop() {}
    // The director, playing, is now inside the clip: it entered it, or resumed inside it.
    virtual void OnBehaviourPlay(const PlayableFrame&) {}
    // The clip stops playing: the director paused inside it, left it, or stopped.
    virtual void OnBehaviourPause(const PlayableFrame&) {}
    // Every evaluation while the director's time is inside the clip, playing or not.
    virtual void PrepareFrame(const PlayableFrame&) {}
    virtual void ProcessFrame(const PlayableFrame&) {}
};

} // namespace qel::engine
