// Plays the animator state named by a field: with CheckType String, each pass plays the state
// text(value) with the animator's default layer and start time. The animator is this object's
// own when none is set. Not part of the script interface. A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/media/Animator.h"

namespace qel {

class QelBindPlayAnimatorWithClipName : public QelBindBoolen {
    QEL_CLASS(QelBindPlayAnimatorWithClipName, (QelBindBoolen), (_animator), (), ())

    engine::Ref<engine::Animator> _animator;

    void Awake() override;
    void UpdateView() override;
};

} // namespace qel
