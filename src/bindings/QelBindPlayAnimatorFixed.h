// Plays an animator state from a field: when Check() is true a pass sets the animator's speed to
// Speed and plays state AnimaName on layer 0 from normalised time StartTime. With EndCallback set,
// the clips of that name in the animator's controller get one event at their end that calls
// AnimatorEnd, which calls the table's function EndCallback with its own name. Clips are shared
// assets: every animator using such a clip gets the same end event. A component; main thread only.
#pragma once

#include <string>

#include "binding/QelBindBoolen.h"
#include "engine/media/Animator.h"

namespace qel {

class QelBindPlayAnimatorFixed : public QelBindBoolen {
    QEL_CLASS(QelBindPlayAnimatorFixed, (QelBindBoolen),
              (EndCallback, AnimaName, Speed, StartTime, _animator, Awake, OnDestroy, UpdateView, AnimatorEnd), (), ())
    QEL_HOTFIX_CLASS(QelBindPlayAnimatorFixed, void())

    QelBindPlayAnimatorFixed();

    std::string EndCallback;
    std::string AnimaName;
    float Speed = 1;
    // Normalised: 0 the start of the state's clip, 1 its end.
    float StartTime = 0;
    // The animator played; this object's own when none is set.
    engine::Ref<engine::Animator> _animator;

    void Awake() override;
    void OnDestroy() override;
    void DisposeHandling() override;
    void UpdateView() override;

    // Called by the end event this binding puts on the clip.
    void AnimatorEnd();

private:
    void ReplaceEndEvents(const engine::AnimatorController& controller) const;

    lua::LuaFunction _callback;
};

} // namespace qel
