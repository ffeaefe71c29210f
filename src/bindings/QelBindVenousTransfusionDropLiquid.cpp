/*
 * Turns each bound rate into an interval kept in _speed and runs one repeating routine that spawns
 * a drop per interval. The routine reads _speed anew at each wait, so a changed rate takes effect
 * from the next wait without a restart. Each spawn also starts a routine that clears _liquid, the
 * latest drop, after a delay. _istart keeps a second repeating routine from being started.
 */
#include "bindings/QelBindVenousTransfusionDropLiquid.h"

#include "binding/BindConvert.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"

namespace qel {
namespace {

// An interval above this is cut short by the next rate update.
constexpr float LongInterval = 1.5f;
// An interval above this shows its first drop at once.
constexpr float ImmediateFirstDrop = 2.0f;

} // namespace

QelBindVenousTransfusionDropLiquid::QelBindVenousTransfusionDropLiquid()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindVenousTransfusionDropLiquid::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Awake);
    QelBindBoolen::Awake();
    // An unset parent falls back to the object's own transform, so SpawnDrop has one to pass.
    if (!InstantiateParent)
        InstantiateParent = &get_transform();
}

void QelBindVenousTransfusionDropLiquid::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, OnEnable);
    QelBindBoolen::OnEnable();
    // Disabling has ended the routine, so the flag is cleared to let the next update start it
    // again.
    _istart = false;
}

void QelBindVenousTransfusionDropLiquid::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (Value().IsNone() || CheckType != EmCheckType::Equals)
        return;
    const std::optional<float> rate = ToFloat(Value());
    if (!rate) {
        engine::Log::Error("{0}: the drip rate {1} at path {2} is not a number", get_gameObject().get_name(),
                           Value().Describe(), Path);
        return;
    }
    // A negative rate would make a negative interval: it stops the drip like 0.
    if (*rate <= 0) {
        Stop();
        engine::Log::Info("速度为0");
        return;
    }
    // _speed still holds the previous interval here. A wait under way keeps its old length, so
    // going from a rate of 0.2 (5 s) to 2 could take up to 5 s to show; stopping makes the routine
    // start over with 0.5 s.
    if (_speed > LongInterval)
        Stop();
    _speed = 1 / *rate;
    engine::Log::Info("速度不为0{0}", *rate);
    if (!_istart) {
        engine::Log::Info("恢复{0}", _speed);
        StartRoutine("GenerateLiquid", GenerateLiquid());
        _istart = true;
    }
}

void QelBindVenousTransfusionDropLiquid::Stop()
{
    StopRoutine("GenerateLiquid");
    _istart = false;
}

engine::Routine QelBindVenousTransfusionDropLiquid::GenerateLiquid()
{
    // A rate of 0.4 gives 2.5 s and a drop at once; 0.5 gives exactly 2 s and waits first. A drop
    // left from before a restart is not doubled.
    if (_speed > ImmediateFirstDrop && !_liquid)
        SpawnDrop();
    co_await engine::WaitSeconds(_speed);
    while (true) {
        // With an interval shorter than DropSeconds, such as 0.25 s, the previous drop still
        // exists and has to make way for the next.
        if (_liquid)
            engine::Object::Destroy(_liquid.Get());
        engine::Log::Info("正在滴液");
        SpawnDrop();
        co_await engine::WaitSeconds(_speed);
    }
}

void QelBindVenousTransfusionDropLiquid::SpawnDrop()
{
    engine::GameObject& drop = engine::Instantiate(*LiquidTemplate, InstantiateParent.Get());
    drop.SetActive(true);
    _liquid = drop;
    StartRoutine("DestoryLiquid", DestoryLiquid());
}

engine::Routine QelBindVenousTransfusionDropLiquid::DestoryLiquid()
{
    co_await engine::WaitSeconds(DropSeconds);
    if (_liquid)
        engine::Object::Destroy(_liquid.Get());
    _liquid = nullptr;
}

} // namespace qel
