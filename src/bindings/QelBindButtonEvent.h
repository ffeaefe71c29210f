// Wires its object's button to the bound function FunctionName: when the binding first runs and
// on every refresh where the table holds the key, the function is fetched again, the listeners
// the player added to the button's click are removed (the scene's own stay) and one listener that
// calls the function with no arguments is added. A binding component; main thread only.
#pragma once

#include <string>

#include "binding/QelBinding.h"
#include "engine/ui/Button.h"

namespace qel {

class QelBindButtonEvent : public QelBinding {
    QEL_CLASS(QelBindButtonEvent, (QelBinding), (FunctionName, Start, UpdateView), (), (_button))
    QEL_HOTFIX_CLASS(QelBindButtonEvent, void())

    QelBindButtonEvent();

    std::string FunctionName;

    void Start() override;
    void UpdateView() override;
    void DisposeHandling() override;

private:
    void Rewire();

    engine::Ref<engine::Button> _button;
    lua::LuaFunction _luaFunction;
};

} // namespace qel
