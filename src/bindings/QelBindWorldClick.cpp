/*
 * Keeps one toggle with two writers: a refresh loads it from the bound table, and a press inverts
 * it and reports it to the Lua function fetched in Start. A press does not write to the table
 * itself, so the next refresh takes whatever the table holds at Path. DisposeHandling gives the
 * function reference back.
 */
#include "bindings/QelBindWorldClick.h"

#include "binding/BindConvert.h"
#include "binding/BindValue.h"
#include "binding/LuaReferences.h"
#include "binding/TableFunction.h"

namespace qel {

QelBindWorldClick::QelBindWorldClick()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindWorldClick::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Start);
    QelBinding::Start();
    FetchTableFunction(Table(), EventFuncName, get_gameObject(), _luaFunction);
}

void QelBindWorldClick::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    if (const lua::LuaTable& table = Table(); table.IsValid())
        _toggle = ToBool(table.Get<BindValue>(Path)).value_or(false);
}

void QelBindWorldClick::OnMouseDown()
{
    QEL_HOTFIX_OVERRIDE(engine::ColliderMouseHandler, OnMouseDown);
    _toggle = !_toggle;
    if (engine::GameObject* circle = SelectCircle.Get())
        circle->SetActive(_toggle);
    // A second reference keeps the function alive during the call, even if the call disposes this
    // binding and so releases _luaFunction.
    const lua::LuaFunction function = SameReference(_luaFunction);
    if (function.IsValid())
        function.Call(_toggle, Path);
}

void QelBindWorldClick::DisposeHandling()
{
    QelBinding::DisposeHandling();
    _luaFunction.Release();
}

} // namespace qel
