/*
 * Shows warnings from the session controller and ends the process after a visible countdown. Init
 * subscribes, each warning enters through ShowErrorInfo, and that starts the Quit routine, which
 * shares quitTime with the time label.
 */
#include "records/WarningCanvas.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "launch/SessionEnd.h"
#include "records/HttpController.h"
#include "records/RecordsError.h"

namespace qel {

using engine::Log;

WarningCanvas::WarningCanvas()
{
    QEL_HOTFIX_CTOR(void());
}

void WarningCanvas::Init()
{
    QEL_HOTFIX(Init);
    HttpController* controller = HttpController::Instance.Get();
    if (!controller)
        throw RecordsError("WarningCanvas " + get_gameObject().GetPath() + ": no session controller to take warnings from");
    // Drops an earlier subscription, so that a second Init does not show each warning twice.
    OnDisable();
    subscription_ = controller->httpWarningAction.Subscribe(
        [self = engine::Ref<WarningCanvas>(*this)](const std::string& info) { self->ShowErrorInfo(info); });
}

void WarningCanvas::ShowErrorInfo(const std::string& info)
{
    QEL_HOTFIX(ShowErrorInfo, info);
    get_gameObject().SetActive(true);
    if (txt_Info)
        txt_Info->text = info;
    else
        Log::Error("WarningCanvas {}: no txt_Info label; the warning is not shown: {}", get_gameObject().GetPath(), info);
    ShowTime();
    // Two running countdowns would both lower quitTime. The value is not reset, so a second
    // warning continues from the seconds left.
    StopRoutine("Quit");
    StartRoutine("Quit", Quit());
}

engine::Routine WarningCanvas::Quit()
{
    for (;;) {
        // Tested before waiting: 5 shows 5 down to 0 and quits after about five seconds, while 0
        // quits at once.
        if (quitTime <= 0) {
            Log::Error("软件退出");
            engine::Application::Quit(SessionEnd::WarningQuit);
            co_return;
        }
        co_await engine::WaitSeconds(1);
        --quitTime;
        ShowTime();
    }
}

void WarningCanvas::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDisable);
    HttpController* controller = HttpController::Instance.Get();
    // The controller may already be gone; the subscription is forgotten either way.
    if (subscription_ && controller)
        controller->httpWarningAction.Unsubscribe(*subscription_);
    subscription_.reset();
}

void WarningCanvas::ShowTime()
{
    if (txt_Time)
        txt_Time->text = std::to_string(quitTime);
}

} // namespace qel
