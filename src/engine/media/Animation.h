// The legacy animation component: named clips, each with its own state (speed, time, wrap mode),
// played one at a time by name. While a clip plays its time advances with game time times its
// speed, and the clip's events call methods on this object's components (EventReceivers). A
// component, owned by its scene object; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/media/AnimationState.h"

namespace qel::engine {

class Animation final : public Component {
    QEL_CLASS(Animation, (Component),
              (clip, clips, playAutomatically, Play, Stop, IsPlaying, get_isPlaying, GetState, GetClip, AddClip,
               GetClipCount),
              (), ())

    // The default clip, played by Play() without a name and when the component is enabled if
    // playAutomatically.
    std::shared_ptr<AnimationClip> clip;
    // Every clip the component can play, each under its own name.
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;

    // Plays the named clip (the default clip when empty) from its state's time, stopping the
    // others. False, with a warning, when there is no such clip.
    bool Play(std::string_view name = {});
    // Stops every clip and rewinds it.
    void Stop();
    bool IsPlaying(std::string_view name);
    bool get_isPlaying();
    // The state of the named clip; null when there is none.
    AnimationState* GetState(std::string_view name);
    // The named clip; null when there is none.
    std::shared_ptr<AnimationClip> GetClip(std::string_view name);
    // Adds clip under name (its own name when empty), replacing a clip of that name.
    void AddClip(std::shared_ptr<AnimationClip> added, std::string name = {});
    int GetClipCount();

    void OnEnable() override;
    void Update() override;

private:
    // States for clips set in the fields since the last call.
    void SyncStates();
    void AddState(std::string name, std::shared_ptr<AnimationClip> added);

    std::vector<std::unique_ptr<AnimationState>> states_;
};

} // namespace qel::engine
