// Holds an animator from a field: each pass enables the animator exactly when Check() is true,
// and a disabled animator holds its pose. The animator is this object's own when none is set.
// Not part of the script interface. A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/media/Animator.h"

namespace qel {

class QelBindAnimatorPause : public QelBindBoolen {
    QEL_CLASS(QelBindAnimatorPause, (QelBindBoolen), (animator), (), ())

    engine::Ref<engine::Animator> animator;

    void Start() override;
    void UpdateView() override;

private:
    void TakeOwnAnimator();
};

} // namespace qel
