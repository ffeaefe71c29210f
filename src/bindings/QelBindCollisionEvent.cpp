/*
 * Keeps one Lua function reference ready, so that a trigger event needs no table lookup of its
 * own. Start and UpdateView refill the reference, OnTriggerEnter calls through it, and
 * DisposeHandling releases it.
 */
#include "bindings/QelBindCollisionEvent.h"

#include "binding/LuaReferences.h"
#include "binding/TableFunction.h"
#include "engine/media/Collider.h"

namespace qel {

QelBindCollisionEvent::QelBindCollisionEvent()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindCollisionEvent::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Start);
    QelBinding::Start();
    FetchTableFunction(Table(), FunctionName, get_gameObject(), _luaFunction);
}

void QelBindCollisionEvent::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    FetchTableFunction(Table(), FunctionName, get_gameObject(), _luaFunction);
}

void QelBindCollisionEvent::OnTriggerEnter(engine::Collider& other)
{
    QEL_HOTFIX(OnTriggerEnter, other);
    if (other.get_gameObject().get_name() != TargetObjName)
        return;
    // The call goes through a local copy, because the function may dispose this binding, and with
    // it _luaFunction, while it runs.
    const lua::LuaFunction function = SameReference(_luaFunction);
    if (function.IsValid())
        function.Call();
}

void QelBindCollisionEvent::DisposeHandling()
{
    QelBinding::DisposeHandling();
    _luaFunction.Release();
}

} // namespace qel
