/*
 * Finds the button once at the start, then rebuilds its click listener on that run and on each
 * refresh. The listener looks up the function at the click, through the binding.
 */
#include "bindings/QelBindButtonEvent.h"

#include "binding/BindValue.h"
#include "binding/LuaReferences.h"
#include "binding/TableFunction.h"

namespace qel {

QelBindButtonEvent::QelBindButtonEvent()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindButtonEvent::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, Start);
    QelBinding::Start();
    _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    Rewire();
}

void QelBindButtonEvent::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBinding, UpdateView);
    Rewire();
}

void QelBindButtonEvent::Rewire()
{
    engine::Button* button = _button.Get();
    const lua::LuaTable& table = Table();
    // Without a button, a table or the key, the earlier listener and function stay as they were.
    if (!button || !table.IsValid() || table.Get<BindValue>(FunctionName).IsNone())
        return;
    FetchTableFunction(table, FunctionName, get_gameObject(), _luaFunction);
    // Cleared before the function is tested, so a key that holds no usable function leaves no old
    // listener behind.
    button->onClick.RemoveAllListeners();
    if (!_luaFunction.IsValid())
        return;
    // The button may outlive this binding, so the listener holds a Ref and does nothing once the
    // binding is gone.
    engine::Ref<QelBindButtonEvent> self(this);
    button->onClick.AddListener([self] {
        const QelBindButtonEvent* binding = self.Get();
        if (!binding)
            return;
        // The call uses a local function object, because the script may refresh or dispose of this
        // binding while it runs.
        const lua::LuaFunction function = SameReference(binding->_luaFunction);
        if (function.IsValid())
            function.Call();
    });
}

void QelBindButtonEvent::DisposeHandling()
{
    QelBinding::DisposeHandling();
    _luaFunction.Release();
}

} // namespace qel
