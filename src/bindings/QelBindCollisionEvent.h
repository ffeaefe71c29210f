// Calls the bound function FunctionName, with no arguments, when the scene object named exactly
// TargetObjName enters this object's trigger volume. The function is fetched when the binding
// first runs and on every refresh. A binding component; main thread only.
#pragma once

#include <string>

#include "binding/QelBinding.h"
#include "engine/media/Collider.h"
#include "engine/media/RaycastHit.h"
#include "engine/media/TriggerHandler.h"

namespace qel {

class QelBindCollisionEvent : public QelBinding, public engine::TriggerHandler {
    QEL_CLASS(QelBindCollisionEvent, (QelBinding), (FunctionName, TargetObjName, Start, UpdateView, OnTriggerEnter), (),
              ())
    QEL_HOTFIX_CLASS(QelBindCollisionEvent, void())

    QelBindCollisionEvent();

    std::string FunctionName;
    std::string TargetObjName;

    void Start() override;
    void UpdateView() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DisposeHandling() override;

private:
    lua::LuaFunction _luaFunction;
};

} // namespace qel
