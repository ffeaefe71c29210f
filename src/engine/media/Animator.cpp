/*
 * Runs one current state per layer of a controller. Bind keeps layers_ parallel to the
 * controller's layers, and Play, GetCurrentAnimatorStateInfo and Update call it before they index
 * layers_, so a controller assigned to the public field takes effect at the next of these calls.
 * The const queries read the controller field directly and need no binding.
 */
#include "engine/media/Animator.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/media/ClipPlayhead.h"
#include "engine/media/EventReceivers.h"

namespace qel::engine {

void Animator::Bind()
{
    // Compares pointers, so setting the same controller again restarts nothing. bound_ shares
    // ownership, so the old controller's address cannot be reused by a new one while it is
    // compared.
    if (bound_ == runtimeAnimatorController)
        return;
    bound_ = runtimeAnimatorController;
    layers_.clear();
    if (bound_)
        for (const auto& layer : bound_->Layers())
            layers_.push_back({layer.defaultState, 0});
}

const AnimatorControllerLayer& Animator::Layer(int layer) const
{
    if (!runtimeAnimatorController || layer < 0 || layer >= get_layerCount())
        throw std::out_of_range(fmt::format("Animator on {} has no layer {}", get_gameObject().GetPath(), layer));
    return runtimeAnimatorController->Layers()[static_cast<std::size_t>(layer)];
}

int Animator::get_layerCount() const
{
    return runtimeAnimatorController ? static_cast<int>(runtimeAnimatorController->Layers().size()) : 0;
}

std::string Animator::GetLayerName(int layer) const
{
    return Layer(layer).name;
}

bool Animator::HasState(int layer, std::string_view stateName) const
{
    // The range test comes first, so a bad layer gives false instead of the exception from Layer.
    return layer >= 0 && layer < get_layerCount() && Layer(layer).Find(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    Bind();
    int found = -1;
    for (int i = 0; i < get_layerCount() && found < 0; ++i)
        if ((layer < 0 || layer == i) && HasState(i, stateName))
            found = i;
    if (found < 0) {
        Log::Warning("Animator on {} has no state \"{}\"{}", get_gameObject().GetPath(), stateName,
                     layer < 0 ? std::string() : fmt::format(" on layer {}", layer));
        return;
    }
    LayerPlayback& playback = layers_[static_cast<std::size_t>(found)];
    playback.state = Layer(found).Find(stateName);
    const auto& motion = Layer(found).states[static_cast<std::size_t>(playback.state)].motion;
    // Playing the current state again also moves it. With normalizedTime 0.5 and a 4 s clip the
    // time becomes 2 s; a state without a clip starts at 0.
    playback.time = motion ? static_cast<double>(normalizedTime) * motion->get_length() : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer)
{
    Bind();
    // Layer throws for a bad index before layers_ is indexed with it.
    const AnimatorState& state = Layer(layer).states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(layer)].state)];
    AnimatorStateInfo info;
    info.name = state.name;
    info.speed = state.speed;
    if (state.motion) {
        const double length = state.motion->get_length();
        info.length = static_cast<float>(length);
        info.loop = state.motion->get_isLooping();
        // A clip of length 0 reports 1, as finished, which avoids dividing by zero. At 1.5 s into
        // a 2 s clip the result is 0.75. A state without a clip keeps the defaults, 0 and not
        // looping.
        info.normalizedTime = length > 0 ? static_cast<float>(layers_[static_cast<std::size_t>(layer)].time / length) : 1.0f;
    }
    return info;
}

void Animator::Update()
{
    Bind();
    std::vector<AnimationEvent> fired;
    const double delta = Time::get_deltaTime() * speed;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorState& state = bound_->Layers()[i].states[static_cast<std::size_t>(layers_[i].state)];
        // The result is ignored: at the end of its clip a layer stays in its state, and Once and
        // ClampForever are treated alike. A frame of 0.02 s at animator speed 2 and state speed
        // 0.5 advances 0.02 s.
        if (state.motion)
            ClipPlayhead::Advance(*state.motion, layers_[i].time, delta * state.speed, state.motion->get_isLooping(), fired);
    }
    // Sent once the loop is over, because a receiver may call Play or replace the controller, and
    // a rebind clears layers_.
    for (const AnimationEvent& event : fired)
        EventReceivers::Default().Send(get_gameObject(), event);
}

} // namespace qel::engine
