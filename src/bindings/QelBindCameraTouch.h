// Passes a click on a scene model to the scripts: when the left button goes down over a
// collider on this object, the bound function (fetched when the binding first becomes active
// and on every pass) is called with LuaParemer. A component beside a collider; main thread.
#pragma once

#include <string>

#include "binding/QelBindFunction.h"
#include "engine/media/ColliderMouseHandler.h"

namespace qel {

class QelBindCameraTouch : public QelBindFunction, public engine::ColliderMouseHandler {
    QEL_CLASS(QelBindCameraTouch, (QelBindFunction), (LuaParemer, Start, UpdateView, OnMouseDown), (), ())
    QEL_HOTFIX_CLASS(QelBindCameraTouch, void())

    QelBindCameraTouch();

    // The one argument the function is called with.
    std::string LuaParemer;

    void Start() override;
    void UpdateView() override;
    void OnMouseDown() override;
};

} // namespace qel
