/*
 * Plays named clips on one object by keeping a state per name and moving the play heads of enabled
 * states on at each update. Lookups, counts and Update call SyncStates first, so a clip newly set
 * in a public field gets its state at the next such call. Play and Stop just switch states on or
 * off; Update does the advancing and sends the events.
 */
#include "engine/media/Animation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/media/ClipPlayhead.h"
#include "engine/media/EventReceivers.h"

namespace qel::engine {

// The new state starts disabled at time 0 with the clip's wrap mode. Replacing a name destroys the
// old state, so a pointer to it from GetState must not be used afterwards.
void Animation::AddState(std::string name, std::shared_ptr<AnimationClip> added)
{
    std::erase_if(states_, [&](auto& state) { return state->get_name() == name; });
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(added)));
}

void Animation::SyncStates()
{
    // Matches by clip pointer, not by name, so a clip already added under another name gets no
    // second state.
    auto known = [&](const std::shared_ptr<AnimationClip>& c) {
        return std::any_of(states_.begin(), states_.end(), [&](auto& state) { return state->get_clip() == c; });
    };
    if (clip && !known(clip))
        AddState(clip->get_name(), clip);
    for (auto& c : clips)
        if (c && !known(c))
            AddState(c->get_name(), c);
}

AnimationState* Animation::GetState(std::string_view name)
{
    SyncStates();
    for (auto& state : states_)
        if (state->get_name() == name)
            return state.get();
    return nullptr;
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name)
{
    AnimationState* state = GetState(name);
    return state ? state->get_clip() : nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added, std::string name)
{
    if (!added)
        throw std::invalid_argument("Animation.AddClip: no clip");
    SyncStates();
    if (name.empty())
        name = added->get_name();
    AddState(std::move(name), std::move(added));
}

int Animation::GetClipCount()
{
    SyncStates();
    return static_cast<int>(states_.size());
}

bool Animation::Play(std::string_view name)
{
    const std::string wanted = name.empty() && clip ? clip->get_name() : std::string(name);
    AnimationState* state = GetState(wanted);
    if (!state) {
        Log::Warning("Animation on {} has no clip called \"{}\"", get_gameObject().GetPath(), wanted);
        return false;
    }
    // The chosen state keeps its own time: at 0.4 s it goes on from 0.4, while others that were
    // playing go back to 0.
    for (auto& other : states_)
        if (other.get() != state && other->enabled)
            other->enabled = false, other->time = 0;
    state->enabled = true;
    return true;
}

void Animation::Stop()
{
    for (auto& state : states_)
        state->enabled = false, state->time = 0;
}

bool Animation::IsPlaying(std::string_view name)
{
    AnimationState* state = GetState(name);
    return state && state->enabled;
}

bool Animation::get_isPlaying()
{
    SyncStates();
    return std::any_of(states_.begin(), states_.end(), [](auto& state) { return state->enabled; });
}

void Animation::OnEnable()
{
    if (playAutomatically && clip)
        Play();
}

void Animation::Update()
{
    SyncStates();
    std::vector<AnimationEvent> fired;
    const double delta = Time::get_deltaTime();
    for (auto& state : states_) {
        if (!state->enabled)
            continue;
        const bool ended = ClipPlayhead::Advance(*state->get_clip(), state->time, delta * state->speed,
                                                 state->wrapMode == WrapMode::Loop, fired);
        // A ClampForever state stays enabled at its end, so IsPlaying still returns true for it.
        if (ended && state->wrapMode == WrapMode::Once)
            state->enabled = false, state->time = 0;
    }
    // Sent after the loop because a receiver may call Play or AddClip, and AddClip changes
    // states_, which would invalidate the iteration.
    for (const AnimationEvent& event : fired)
        EventReceivers::Default().Send(get_gameObject(), event);
}

} // namespace qel::engine
