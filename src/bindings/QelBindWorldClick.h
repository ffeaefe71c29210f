// Toggles a scene object by clicking it: each press on its collider inverts the toggle, shows
// SelectCircle (when set) exactly while the toggle is on, and calls the function EventFuncName
// with the new state and Path. A refresh sets the toggle from the bool at Path (absent: false).
// A binding component; main thread only.
#pragma once

#include <string>

#include "binding/QelBinding.h"
#include "engine/media/ColliderMouseHandler.h"

namespace qel {

class QelBindWorldClick : public QelBinding, public engine::ColliderMouseHandler {
    QEL_CLASS(QelBindWorldClick, (QelBinding), (Path, EventFuncName, SelectCircle, Start, UpdateView, OnMouseDown),
              (), (_toggle))
    QEL_HOTFIX_CLASS(QelBindWorldClick, void())

    QelBindWorldClick();

    std::string Path;
    std::string EventFuncName;
    engine::Ref<engine::GameObject> SelectCircle;

    void Start() override;
    void UpdateView() override;
    void OnMouseDown() override;
    void DisposeHandling() override;

    bool Toggle() const { return _toggle; }

private:
    bool _toggle = false;
    lua::LuaFunction _luaFunction;
};

} // namespace qel
