#include "bindings/QelBindCameraTouch.h"

#include "engine/Log.h"

namespace qel {

QelBindCameraTouch::QelBindCameraTouch()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindCameraTouch::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Start);
    QelBindFunction::Start();
    // If the table is already there at the start, a pass runs at once, so the function is ready
    // for the first click without waiting for a refresh.
    if (Table().IsValid())
        UpdateView();
}

void QelBindCameraTouch::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

void QelBindCameraTouch::OnMouseDown()
{
    QEL_HOTFIX_OVERRIDE(ColliderMouseHandler, OnMouseDown);
    // A click without a bound function is only logged.
    if (HasFunction()) {
        Function().Call(LuaParemer);
        engine::Log::Info("CallLua");
    }
    engine::Log::Info("Clicked");
}

} // namespace qel
