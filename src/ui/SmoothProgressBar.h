// The start-up screen's ring progress bar: every frame its shown value (the ring's fill amount)
// moves toward targetValue by at most Speed per second, or jumps there when OpenTween is off, and
// ProgressTips, when set, shows it as a percentage. A component beside its Annulus, driven by the
// start-up sequence through targetValue. Main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"
#include "ui/Annulus.h"

namespace qel {

class SmoothProgressBar : public engine::Component {
    QEL_CLASS(SmoothProgressBar, (engine::Component),
              (targetValue, _openTween, get_OpenTween, set_OpenTween, Speed, progressBar, ProgressTips,
               get_DisplayValue, set_DisplayValue, WaitDisplayFullAsync, SetVectorMode),
              (), ())

    // 0 to 1 in use; not clamped.
    float targetValue = 0;
    bool _openTween = true;
    // Largest change of the shown value per second of game time.
    float Speed = 1;
    // Taken from the bar's own object when it is enabled.
    engine::Ref<Annulus> progressBar;
    // Optional.
    engine::Ref<engine::Text> ProgressTips;

    bool get_OpenTween() const { return _openTween; }
    void set_OpenTween(bool value) { _openTween = value; }

    // The ring's fill amount; throws when the bar has no ring.
    float get_DisplayValue() const;
    // Sets the fill amount and the label; nothing when the bar has no ring.
    void set_DisplayValue(float value);

    // Completes once the shown value has reached val, checked every millisecond of real time (at
    // most once a frame). Fails with DestroyedObjectError when the bar is destroyed first.
    engine::Task<void> WaitDisplayFullAsync(float val);

    // mode when origin > 0, -mode when origin < 0, 0 otherwise.
    static float SetVectorMode(float origin, float mode);

    void OnEnable() override;
    void Update() override;
};

} // namespace qel
