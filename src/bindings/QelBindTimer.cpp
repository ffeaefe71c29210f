/*
 * Start registers for the "LuaEnvDispose" event and looks the Lua function up; Update then either
 * retries the lookup or measures the time since the last call. _isEffective tells whether the held
 * function may be called, and it goes false whenever the function is released.
 */
#include "bindings/QelBindTimer.h"

#include "bindings/TableFunction.h"
#include "engine/Time.h"
#include "script/EventManager.h"

namespace qel {

QelBindTimer::QelBindTimer()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindTimer::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindingTable, Start);
    QelBindingTable::Start();
    EventManager::RegisterEvent("LuaEnvDispose", Handler(*this, &QelBindTimer::ReleaseFunction));
    _isListening = true;
    Initialise();
}

void QelBindTimer::Initialise()
{
    // Every lookup restarts the period, so time spent waiting for a missing function is never
    // passed to it.
    _lastTime = engine::Time::get_time();
    _luaFunction = TableFunction(Table(), TimerFunction);
    _isEffective = _luaFunction.IsValid();
}

void QelBindTimer::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindingTable, Update);
    QelBindingTable::Update();
    if (!_isEffective) {
        Initialise();
        return;
    }
    const double now = engine::Time::get_time();
    const double elapsed = now - _lastTime;
    if (elapsed < Time)
        return;
    // The overrun isn't carried over: with Time 1 and a frame at 1.2 s, the function gets 1.2 and
    // the next call is due from 2.2 s on.
    _lastTime = now;
    _luaFunction.Call(static_cast<float>(elapsed));
}

void QelBindTimer::ReleaseFunction()
{
    _luaFunction.Release();
    _isEffective = false;
}

void QelBindTimer::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindingTable, OnDestroy);
    ReleaseFunction();
    // Without a prior Start there is no registration to take back.
    if (_isListening)
        EventManager::UnRegisterEvent("LuaEnvDispose", Handler(*this, &QelBindTimer::ReleaseFunction));
    _isListening = false;
    QelBindingTable::OnDestroy();
}

} // namespace qel
