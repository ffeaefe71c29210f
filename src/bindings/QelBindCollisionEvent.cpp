#include "bindings/QelBindCollisionEvent.h"

#include "binding/LuaReferences.h"
#include "bindings/FetchFunction.h"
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
    FetchFunction(Table(), FunctionName, _luaFunction, get_gameObject());
}

void QelBindCollisionEvent::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    FetchFunction(Table(), FunctionName, _luaFunction, get_gameObject());
}

void QelBindCollisionEvent::OnTriggerEnter(engine::Collider& other)
{
    QEL_HOTFIX(OnTriggerEnter, other);
    if (other.get_gameObject().get_name() != TargetObjName)
        return;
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
