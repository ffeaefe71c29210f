/*
 * Looks for the animator at the start and again on each pass while none is held, so one added
 * later is still picked up.
 */
#include "bindings/QelBindAnimatorPause.h"

namespace qel {

void QelBindAnimatorPause::Start()
{
    QelBindBoolen::Start();
    TakeOwnAnimator();
}

void QelBindAnimatorPause::TakeOwnAnimator()
{
    if (!animator)
        animator = get_gameObject().GetComponent<engine::Animator>();
}

void QelBindAnimatorPause::UpdateView()
{
    QelBindBoolen::UpdateView();
    TakeOwnAnimator();
    if (engine::Animator* held = animator.Get())
        held->set_enabled(Check());
}

} // namespace qel
