/*
 * Animates a ring in Update from a working speed that Start copies out of LengthSpeed, so turning
 * its sign leaves the configured value alone.
 */
#include "bindings/QelBindLoadingAnimation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"

namespace qel {

QelBindLoadingAnimation::QelBindLoadingAnimation()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindLoadingAnimation::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Start);
    QelBindSingle::Start();
    lengthSpeed = LengthSpeed;
}

void QelBindLoadingAnimation::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Update);
    Annulus* ring = AnnulusScirpt.Get();
    if (!IsAnimate || !ring)
        return;
    const auto delta = static_cast<float>(engine::Time::get_deltaTime());
    const float fill = ring->get_fillAmount();
    if (fill < 0.2f || fill > 0.7f)
        lengthSpeed = -lengthSpeed;
    // At a speed of 50, a frame of 0.02 s adds 50 x 0.02 x 0.01 = 0.01 to the fill.
    ring->set_fillAmount(fill + lengthSpeed * delta * 0.01f);
    engine::Transform& turned = ring->get_transform();
    // Multiplied on the right, the turn is about the ring's own z axis.
    turned.localRotation =
        turned.localRotation * glm::angleAxis(glm::radians(-RotateSpeed * delta), engine::Vector3(0, 0, 1));
    if (UIGradient* gradient = GraditentScript.Get())
        gradient->Angle = get_transform().get_localEulerAngles().z;
}

void QelBindLoadingAnimation::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
}

} // namespace qel
