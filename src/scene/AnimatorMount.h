// Hands a character's animator to a timeline and back: while timeline plays, the animator on
// this object runs bare (no controller, no avatar) so that the timeline drives it; otherwise
// Controller and Avatar are put back on it a millisecond of game time after the timeline stops.
// A component beside an Animator; main thread.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/media/Animator.h"
#include "engine/media/PlayableDirector.h"

namespace qel {

class AnimatorMount : public engine::Component {
    QEL_CLASS(AnimatorMount, (engine::Component), (timeline, Controller, Avatar, IsAttach), (), ())

    engine::Ref<engine::PlayableDirector> timeline;
    std::shared_ptr<engine::AnimatorController> Controller;
    std::shared_ptr<engine::Avatar> Avatar;
    bool IsAttach = false;

    void Update() override;

private:
    engine::Animator& OwnAnimator() const;
    engine::Routine Attach();
};

} // namespace qel
