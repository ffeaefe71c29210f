/*
 * Start registers for "LuaEnvDispose" and makes the single lookup, and Update calls the function
 * for as long as _isEffective holds. Releasing the function, on that event or on destruction, ends
 * the calls for good, since nothing looks it up again.
 */
#include "bindings/QelBindUpdate.h"

#include "bindings/TableFunction.h"
#include "engine/Time.h"
#include "script/EventManager.h"

namespace qel {

QelBindUpdate::QelBindUpdate()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindUpdate::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindingTable, Start);
    QelBindingTable::Start();
    EventManager::RegisterEvent("LuaEnvDispose", Handler(*this, &QelBindUpdate::ReleaseFunction));
    _isListening = true;
    _luaFunction = TableFunction(Table(), TimerFunction);
    _isEffective = _luaFunction.IsValid();
}

void QelBindUpdate::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindingTable, Update);
    QelBindingTable::Update();
    if (_isEffective)
        _luaFunction.Call(static_cast<float>(engine::Time::get_deltaTime()));
}

void QelBindUpdate::ReleaseFunction()
{
    _luaFunction.Release();
    // Cleared together with the release so that Update can't call a function that is no longer
    // held.
    _isEffective = false;
}

void QelBindUpdate::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindingTable, OnDestroy);
    ReleaseFunction();
    // The handler is built from the same object and method as in Start, which names the
    // registration to remove.
    if (_isListening)
        EventManager::UnRegisterEvent("LuaEnvDispose", Handler(*this, &QelBindUpdate::ReleaseFunction));
    _isListening = false;
    QelBindingTable::OnDestroy();
}

} // namespace qel
