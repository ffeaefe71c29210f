/*
 * Each pass refreshes the callback, starts the state and then puts an end event on the matching
 * clips; that event leads back to AnimatorEnd, which calls the function fetched last.
 */
#include "bindings/QelBindPlayAnimatorFixed.h"

#include "binding/TableFunction.h"

namespace qel {

QelBindPlayAnimatorFixed::QelBindPlayAnimatorFixed()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindPlayAnimatorFixed::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Awake);
    QelBindBoolen::Awake();
    if (!_animator)
        _animator = get_gameObject().GetComponent<engine::Animator>();
}

void QelBindPlayAnimatorFixed::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, OnDestroy);
    DisposeHandling();
}

void QelBindPlayAnimatorFixed::DisposeHandling()
{
    QelBindBoolen::DisposeHandling();
    _callback.Release();
}

void QelBindPlayAnimatorFixed::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (!EndCallback.empty())
        FetchTableFunction(Table(), EndCallback, get_gameObject(), _callback);
    engine::Animator* animator = _animator.Get();
    if (AnimaName.empty() || !animator || !Check())
        return;
    animator->speed = Speed;
    animator->Play(AnimaName, 0, StartTime);
    if (!EndCallback.empty() && animator->runtimeAnimatorController)
        ReplaceEndEvents(*animator->runtimeAnimatorController);
}

void QelBindPlayAnimatorFixed::ReplaceEndEvents(const engine::AnimatorController& controller) const
{
    for (const std::shared_ptr<engine::AnimationClip>& clip : controller.get_animationClips()) {
        // Clips are matched by the state's name, so a state whose clip is named differently plays
        // but gets no end event.
        if (clip->get_name() != AnimaName)
            continue;
        engine::AnimationEvent end;
        end.time = clip->get_length();
        end.functionName = "AnimatorEnd";
        // Replaces the clip's whole event list: repeated passes do not pile up end events, but
        // events the clip had before are lost. A clip of 1.5 s ends up with one event at 1.5.
        clip->set_events({end});
    }
}

void QelBindPlayAnimatorFixed::AnimatorEnd()
{
    QEL_HOTFIX(AnimatorEnd);
    if (_callback.IsValid())
        _callback.Call(EndCallback);
}

} // namespace qel
