// Slides MovePos toward TargetPos when the bound field passes its check: at Speed units per
// second of game time (IsTrack) until it is within 0.5 units, or at once onto the target; on
// arrival the binding's own object is deactivated when IsAriveHide. Each passing update starts
// another "MoveToTarget" routine on the same pair. A component; main thread.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/Routine.h"

namespace qel {

class QelBindUIMoveToTarget : public QelBindBoolen {
    QEL_CLASS(QelBindUIMoveToTarget, (QelBindBoolen), (MovePos, TargetPos, Speed, IsTrack, IsAriveHide, UpdateView), (),
              ())
    QEL_HOTFIX_CLASS(QelBindUIMoveToTarget, void())

    // How near the mover stops short of the target.
    static constexpr float ArriveDistance = 0.5f;

    QelBindUIMoveToTarget();

    engine::Ref<engine::Transform> MovePos;
    engine::Ref<engine::Transform> TargetPos;
    float Speed = 5;
    bool IsTrack = true;
    bool IsAriveHide = true;

    void UpdateView() override;

private:
    engine::Routine MoveToTarget();
    void Arrived();
};

} // namespace qel
