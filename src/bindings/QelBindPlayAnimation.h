// Plays a clip of the legacy animation component from a field: when Check() is true a pass plays
// the clip AnimaName at Speed from StartTime seconds. EndCallback names a function of the table
// that the clip's events call through OnAnimationEvent, with the event's text. A component; main
// thread only.
#pragma once

#include <string>

#include "binding/QelBindBoolen.h"
#include "engine/media/Animation.h"

namespace qel {

class QelBindPlayAnimation : public QelBindBoolen {
    QEL_CLASS(QelBindPlayAnimation, (QelBindBoolen),
              (EndCallback, AnimaName, Speed, StartTime, _animation, Awake, OnDestroy, UpdateView, OnAnimationEvent), (),
              ())
    QEL_HOTFIX_CLASS(QelBindPlayAnimation, void())

    QelBindPlayAnimation();

    std::string EndCallback;
    std::string AnimaName;
    float Speed = 1;
    // Seconds into the clip.
    float StartTime = 0;
    // The animation played; this object's own when none is set.
    engine::Ref<engine::Animation> _animation;

    void Awake() override;
    void OnDestroy() override;
    void DisposeHandling() override;
    void UpdateView() override;

    // Called by the clip's animation events.
    void OnAnimationEvent(const std::string& param);

private:
    lua::LuaFunction _callback;
};

} // namespace qel
