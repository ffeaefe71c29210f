// An infusion drip: the bound field is the drip rate in drops per second, and while it is above
// 0 a copy of LiquidTemplate appears under InstantiateParent every 1 / rate seconds of game time
// and is destroyed 0.4 seconds later. A rate of 0 or below stops the drip; so does disabling the
// object, after which the next rate update starts it again. A long interval (a rate below 0.5)
// shows its first drop at once; a shorter one after one interval. Only a binding whose CheckType
// is left at Equals reads updates. A component; main thread.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/Routine.h"

namespace qel {

class QelBindVenousTransfusionDropLiquid : public QelBindBoolen {
    QEL_CLASS(QelBindVenousTransfusionDropLiquid, (QelBindBoolen),
              (LiquidTemplate, InstantiateParent, _speed, _liquid, _istart, Awake, OnEnable, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindVenousTransfusionDropLiquid, void())

    // How long a drop lives.
    static constexpr double DropSeconds = 0.4;

    QelBindVenousTransfusionDropLiquid();

    engine::Ref<engine::GameObject> LiquidTemplate;
    engine::Ref<engine::Transform> InstantiateParent;
    // Seconds between drops.
    float _speed = 1;
    engine::Ref<engine::GameObject> _liquid;
    // The "GenerateLiquid" routine runs.
    bool _istart = false;

    void Awake() override;
    void OnEnable() override;
    void UpdateView() override;

private:
    void Stop();
    engine::Routine GenerateLiquid();
    engine::Routine DestoryLiquid();
    void SpawnDrop();
};

} // namespace qel
