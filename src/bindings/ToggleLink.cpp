/*
 * Connect finds the toggle and wires its change event to a Lua function; Show writes a bound
 * boolean onto the same toggle. Connect has to come first, since Show does nothing while toggle_
 * is empty.
 */
#include "bindings/ToggleLink.h"

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"
#include "binding/TableFunction.h"

namespace qel {

// Each full call adds its listeners anew, so a second one would make every change call the
// function twice.
void ToggleLink::Connect(QelBinding& binding, const std::string& eventFuncName, std::function<void(bool)> first)
{
    toggle_ = binding.GetComponent<engine::Toggle>();
    engine::Toggle* toggle = toggle_.Get();
    if (!toggle) {
        LogMissingPart(binding, "Toggle");
        return;
    }
    // toggle_ is already set, so Show still works after this return, but not even first is added
    // as a listener.
    if (eventFuncName.empty() || !binding.Table().IsValid())
        return;
    function_ = FunctionOf(binding.get_gameObject(), eventFuncName, binding.Table().Get<BindValue>(eventFuncName));
    if (first)
        toggle->onValueChanged.AddListener(std::move(first));
    // The toggle may outlive the binding: the call goes only while the binding is there.
    toggle->onValueChanged.AddListener([self = engine::Ref<QelBinding>(binding), this](bool state) {
        // self is tested first: the binding holds this link, so function_ may be read only while
        // the binding exists.
        if (self && function_.IsValid())
            function_.Call(state);
    });
}

void ToggleLink::Show(const QelBinding& binding, const std::string& path) const
{
    engine::Toggle* toggle = toggle_.Get();
    const lua::LuaTable& table = binding.Table();
    if (!toggle || !table.IsValid())
        return;
    const BindValue value = table.Get<BindValue>(path);
    // A missing value counts as false, while one that ToBool cannot convert is logged and leaves
    // the toggle as it was.
    const std::optional<bool> state = value.IsNone() ? false : ToBool(value);
    if (!state) {
        LogNotShown(binding, path, value, "a boolean");
        return;
    }
    toggle->set_isOn(*state);
}

} // namespace qel
