// Keeps the UI canvas's scaling matched to the screen's shape: the scaler scales with the screen
// against 1920 x 1080, matching the width on screens at most 16:9 and the height on wider ones,
// checked again every second while enabled. ScaleFactor publishes the canvas's resulting scale
// factor (1 until an adjustment ran) for whoever turns screen pixels into canvas units, such as
// the drags; it can lag one adjustment behind a change of the screen, as the canvas applies a new
// match in its own update. A component on the canvas; main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "lua/HotfixSlot.h"

namespace qel {

class CanvasScalerAdjust : public engine::Component {
    QEL_CLASS(CanvasScalerAdjust, (engine::Component),
              (CanvasScaler, mCanvas, Awake, OnEnable, OnDisable, Adjust, get_ScaleFactor), (), ())
    QEL_HOTFIX_CLASS(CanvasScalerAdjust, void())

    CanvasScalerAdjust();

    // Set in the scene.
    engine::Ref<engine::CanvasScaler> CanvasScaler;
    engine::Ref<engine::Canvas> mCanvas;

    // The canvas's scale factor as last adjusted; one value for the whole run.
    static inline float ScaleFactor = 1;
    static float get_ScaleFactor()
    {
        QEL_HOTFIX_STATIC(get_ScaleFactor);
        return ScaleFactor;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Picks the match for the screen's shape and publishes the canvas's current factor.
    void Adjust();

private:
    engine::Routine Check();
};

} // namespace qel
