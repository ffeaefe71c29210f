// What the two toggle bindings share: the toggle of their own object, taken when they first become
// active, together with the Lua function named by their EventFuncName, fetched then from the bound
// table and called with each new state; and showing the boolean at a path of the table on that
// toggle (an absent key shows false). Held by the binding it serves; main thread only.
#pragma once

#include <functional>
#include <string>

#include "binding/QelBinding.h"
#include "engine/ui/Toggle.h"

namespace qel {

class ToggleLink {
public:
    // Takes the toggle; with one, a function name and a table, fetches the function and adds the
    // listeners to the toggle's change event: first (when set), then the Lua call.
    void Connect(QelBinding& binding, const std::string& eventFuncName, std::function<void(bool)> first);
    void Show(const QelBinding& binding, const std::string& path) const;
    void Release() { function_.Release(); }

    engine::Toggle* Toggle() const { return toggle_.Get(); }

private:
    engine::Ref<engine::Toggle> toggle_;
    lua::LuaFunction function_;
};

} // namespace qel
