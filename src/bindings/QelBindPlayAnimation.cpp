/*
 * Each pass refreshes the end callback and then, if Check() allows, plays the clip; the clip's
 * events come back through OnAnimationEvent to the function fetched last.
 */
#include "bindings/QelBindPlayAnimation.h"

#include "binding/TableFunction.h"

namespace qel {

QelBindPlayAnimation::QelBindPlayAnimation()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindPlayAnimation::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Awake);
    QelBindBoolen::Awake();
    if (!_animation)
        _animation = get_gameObject().GetComponent<engine::Animation>();
}

void QelBindPlayAnimation::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, OnDestroy);
    DisposeHandling();
}

void QelBindPlayAnimation::DisposeHandling()
{
    QelBindBoolen::DisposeHandling();
    _callback.Release();
}

void QelBindPlayAnimation::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    // Fetched before the checks below, so the callback is refreshed even by a pass that plays
    // nothing.
    if (!EndCallback.empty())
        FetchTableFunction(Table(), EndCallback, get_gameObject(), _callback);
    engine::Animation* animation = _animation.Get();
    // The clip must exist before its state is used, since the state is dereferenced without a
    // further test.
    if (AnimaName.empty() || !animation || !animation->GetClip(AnimaName) || !Check())
        return;
    engine::AnimationState* state = animation->GetState(AnimaName);
    state->speed = Speed;
    state->time = StartTime;
    animation->Play(AnimaName);
}

void QelBindPlayAnimation::OnAnimationEvent(const std::string& param)
{
    QEL_HOTFIX(OnAnimationEvent, param);
    if (_callback.IsValid())
        _callback.Call(param);
}

} // namespace qel
