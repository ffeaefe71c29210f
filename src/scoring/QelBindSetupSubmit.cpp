/*
 * Turns a true flag in the bound values into a submit event, after the base class has run its own
 * update.
 */
#include "scoring/QelBindSetupSubmit.h"

#include "binding/BindConvert.h"
#include "binding/LuaReferences.h"
#include "script/EventManager.h"

namespace qel {

QelBindSetupSubmit::QelBindSetupSubmit()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindSetupSubmit::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    if (Values.size() < 2 || Values[0].IsNone() || Values[1].IsNone() || ToBool(Values[1]) != true)
        return;
    // Stays unset when the first value is no table; QelGetSetupCount::OnSetupSubmit then keeps the
    // list it has.
    lua::LuaTable steps;
    if (const auto* table = std::get_if<lua::LuaTable>(&Values[0].Get()))
        steps = SameReference(*table);
    EventManager::ExecuteEvent(EventName, steps);
}

} // namespace qel
