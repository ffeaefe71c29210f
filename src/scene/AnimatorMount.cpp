/*
 * Compares the timeline's state with IsAttach in each Update. IsAttach turns true when the
 * hand-back is started, not when it is done, so Attach starts once per stop; with no timeline set,
 * the first Update starts it.
 */
#include "scene/AnimatorMount.h"

#include <stdexcept>

#include "engine/GameObject.h"

namespace qel {

void AnimatorMount::Update()
{
    const bool playing = timeline && timeline->get_state() == engine::PlayState::Playing;
    if (playing) {
        IsAttach = false;
        // A hand-back still waiting would otherwise restore the controller while the timeline
        // plays.
        StopRoutine("Attach");
        OwnAnimator().runtimeAnimatorController = nullptr;
        OwnAnimator().avatar = nullptr;
        return;
    }
    if (IsAttach)
        return;
    IsAttach = true;
    StartRoutine("Attach", Attach());
}

engine::Routine AnimatorMount::Attach()
{
    co_await engine::WaitSeconds(0.001);
    OwnAnimator().runtimeAnimatorController = Controller;
    OwnAnimator().avatar = Avatar;
}

engine::Animator& AnimatorMount::OwnAnimator() const
{
    auto* animator = GetComponent<engine::Animator>();
    if (!animator)
        throw std::logic_error("AnimatorMount on '" + get_gameObject().GetPath() + "' needs an Animator beside it");
    return *animator;
}

} // namespace qel
