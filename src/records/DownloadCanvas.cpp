/*
 * Shows download progress as text and animates a ring. Init subscribes to the session controller,
 * whose notices reach OnDownLoad, while Update moves the ring each frame independently of the
 * progress. OnDisable ends the subscription, so Init has to run again before further progress
 * arrives.
 */
#include "records/DownloadCanvas.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "records/HttpController.h"
#include "records/RecordsError.h"

namespace qel {

DownloadCanvas::DownloadCanvas()
{
    QEL_HOTFIX_CTOR(void());
}

void DownloadCanvas::Init()
{
    QEL_HOTFIX(Init);
    HttpController* controller = HttpController::Instance.Get();
    if (!controller)
        throw RecordsError("DownloadCanvas " + get_gameObject().GetPath() + ": no session controller to take progress from");
    // Drops an earlier subscription, so that a second Init does not leave two.
    OnDisable();
    subscription_ = controller->OnDownLoadAction.Subscribe(
        [self = engine::Ref<DownloadCanvas>(*this)](const float& process) { self->OnDownLoad(process); });
    lengthSpeed = LengthSpeed;
}

void DownloadCanvas::OnDownLoad(float process)
{
    QEL_HOTFIX(OnDownLoad, process);
    get_gameObject().SetActive(true);
    // The cast cuts the fraction off: 0.559 shows as 55 %.
    if (txt_Process)
        txt_Process->text = fmt::format("{} %", static_cast<int>(process * 100));
}

void DownloadCanvas::Update()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Update);
    if (!IsAnimate || !AnnulusScirpt)
        return;
    const auto deltaTime = static_cast<float>(engine::Time::get_deltaTime());
    const float fill = AnnulusScirpt->get_fillAmount();
    if (fill < 0.2f || fill > 0.7f)
        lengthSpeed = -lengthSpeed;
    // At the default speed of 20 the fill changes by 0.2 per second, so going from 0.2 to 0.7
    // takes about 2.5 seconds.
    AnnulusScirpt->set_fillAmount(fill + lengthSpeed * deltaTime * 0.01f);
    engine::Transform& ring = AnnulusScirpt->get_transform();
    engine::Vector3 angles = ring.get_localEulerAngles();
    angles.z -= RotateSpeed * deltaTime;
    ring.set_localEulerAngles(angles);
    if (GraditentScript)
        GraditentScript->Angle = get_transform().get_localEulerAngles().z;
}

void DownloadCanvas::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDisable);
    HttpController* controller = HttpController::Instance.Get();
    // The controller may be gone already; then its list is too, and only the id is forgotten.
    if (subscription_ && controller)
        controller->OnDownLoadAction.Unsubscribe(*subscription_);
    subscription_.reset();
}

} // namespace qel
