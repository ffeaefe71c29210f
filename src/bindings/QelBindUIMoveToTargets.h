// Slides MovePos onto one of several targets: an update whose value [0] equals MoveIndex and
// whose value [1] is a target number n from 1 to the number of targets picks
// TargetPosCommon[n - 1]; the mover then travels at Speed units per second (IsTrack) and is put
// exactly on the target once within 0.5 units, or is put there at once. Nothing is hidden.
// A component; main thread.
#pragma once

#include <vector>

#include "binding/QelBindMultiple.h"
#include "engine/Routine.h"

namespace qel {

class QelBindUIMoveToTargets : public QelBindMultiple {
    QEL_CLASS(QelBindUIMoveToTargets, (QelBindMultiple),
              (MovePos, TargetPosCommon, MoveIndex, IsTrack, Speed, _currentTargetIndex, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindUIMoveToTargets, void())

    static constexpr float ArriveDistance = 0.5f;

    QelBindUIMoveToTargets();

    engine::Ref<engine::Transform> MovePos;
    std::vector<engine::Ref<engine::Transform>> TargetPosCommon;
    int MoveIndex = 0;
    bool IsTrack = true;
    float Speed = 5;
    int _currentTargetIndex = 0;

    void UpdateView() override;

private:
    engine::Routine MoveToTarget();
    engine::Transform& Target() const;
};

} // namespace qel
