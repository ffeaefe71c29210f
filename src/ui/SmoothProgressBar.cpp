/*
 * Animates a ring toward a target value. The ring's fill amount is the only store of the shown
 * value: Update reads it back each frame, steps it toward targetValue and writes it through
 * set_DisplayValue, which keeps the label in step. WaitDisplayFullAsync only watches that value
 * from a separate routine and does not move it.
 */
#include "ui/SmoothProgressBar.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"
#include "engine/TaskCompletionSource.h"
#include "engine/Time.h"
#include "ui/PercentLabel.h"

namespace qel {

namespace {

constexpr double PollSeconds = 0.001;

// Owned by no component, so that a bar destroyed before the value is reached fails the task
// instead of leaving its awaiters hanging.
engine::Routine CompleteWhenShown(engine::Ref<SmoothProgressBar> bar, float val,
                                  engine::TaskCompletionSource<void> done)
{
    try {
        // Written as a negated >= so that a NaN on either side keeps waiting instead of counting
        // as reached.
        while (!(bar->get_DisplayValue() >= val))
            co_await engine::WaitRealSeconds(PollSeconds);
    } catch (...) {
        // A missing ring ends up here too, since get_DisplayValue throws for it; the awaiter gets
        // that exception.
        done.SetException(std::current_exception());
        co_return;
    }
    done.SetResult();
}

} // namespace

float SmoothProgressBar::get_DisplayValue() const
{
    if (progressBar == nullptr)
        throw std::logic_error(
            fmt::format("SmoothProgressBar on \"{}\": progressBar names no ring", get_gameObject().GetPath()));
    return progressBar->get_fillAmount();
}

void SmoothProgressBar::set_DisplayValue(float value)
{
    if (progressBar == nullptr)
        return;
    progressBar->set_fillAmount(value);
    if (ProgressTips != nullptr)
        ProgressTips->text = PercentLabel(value);
}

engine::Task<void> SmoothProgressBar::WaitDisplayFullAsync(float val)
{
    engine::TaskCompletionSource<void> done;
    auto task = done.GetTask();
    engine::Runtime::Current().Routines().Start(nullptr, "WaitDisplayFullAsync",
                                                CompleteWhenShown(engine::Ref<SmoothProgressBar>(*this), val, done));
    return task;
}

float SmoothProgressBar::SetVectorMode(float origin, float mode)
{
    if (origin > 0)
        return mode;
    if (origin < 0)
        return -mode;
    return 0;
}

void SmoothProgressBar::OnEnable()
{
    progressBar = get_gameObject().GetComponent<Annulus>();
    if (progressBar == nullptr)
        engine::Log::Warning("SmoothProgressBar on \"{}\": no Annulus on its object, the bar shows nothing",
                             get_gameObject().GetPath());
    // Every enable starts the bar from 0 again, whatever it showed before.
    set_DisplayValue(0);
}

void SmoothProgressBar::Update()
{
    // Without this test get_DisplayValue would throw every frame on a bar without a ring.
    if (progressBar == nullptr)
        return;
    const float shown = get_DisplayValue();
    if (!_openTween) {
        set_DisplayValue(targetValue);
        return;
    }
    const float gap = targetValue - shown;
    // The step is capped by the gap, so the bar lands on the target without overshooting. With 0.2
    // shown, target 0.5, Speed 1 and a 0.1 s frame it moves 0.1 to 0.3; a gap of 0.04 would move
    // just 0.04.
    const float step = std::min(std::abs(gap), static_cast<float>(engine::Time::get_deltaTime()) * Speed);
    set_DisplayValue(shown + SetVectorMode(gap, step));
}

} // namespace qel
