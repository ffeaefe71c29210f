/*
 * Awake sets up the scaler and adjusts once; after that a routine started by OnEnable and stopped
 * by OnDisable calls Adjust about once a second. Each pass writes the static ScaleFactor, which
 * all instances share.
 */
#include "ui/CanvasScalerAdjust.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "ui/ScreenShape.h"

namespace qel {

CanvasScalerAdjust::CanvasScalerAdjust()
{
    QEL_HOTFIX_CTOR(void());
}

void CanvasScalerAdjust::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    if (!CanvasScaler)
        throw std::logic_error(fmt::format("CanvasScalerAdjust {}: CanvasScaler is not set", get_gameObject().GetPath()));
    CanvasScaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    CanvasScaler->referenceResolution = {1920, 1080};
    Adjust();
}

void CanvasScalerAdjust::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnEnable);
    StartRoutine("Check", Check());
}

void CanvasScalerAdjust::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDisable);
    StopRoutine("Check");
}

engine::Routine CanvasScalerAdjust::Check()
{
    const engine::Ref<CanvasScalerAdjust> self(this);
    while (self && self->get_isActiveAndEnabled()) {
        co_await engine::WaitSeconds(1);
        // The component may have been destroyed during the wait, so the reference is tested again
        // before use.
        if (!self)
            co_return;
        self->Adjust();
    }
}

void CanvasScalerAdjust::Adjust()
{
    QEL_HOTFIX(Adjust);
    if (!CanvasScaler || !mCanvas)
        throw std::logic_error(fmt::format("CanvasScalerAdjust {}: {} is not set", get_gameObject().GetPath(),
                                           CanvasScaler ? "mCanvas" : "CanvasScaler"));
    // At 2560 x 1080 the ratio is about 2.37, above 16:9, so the match is 1 and the height
    // decides.
    CanvasScaler->matchWidthOrHeight = ScreenAtMost16By9() ? 0.0f : 1.0f;
    ScaleFactor = mCanvas->get_scaleFactor();
}

} // namespace qel
