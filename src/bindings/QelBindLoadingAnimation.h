// A busy indicator: while IsAnimate, a ring's fill swings between 0.2 and 0.7 at LengthSpeed
// (hundredths of the turn per second) and the ring turns clockwise at RotateSpeed degrees per
// second; a gradient, when set, follows this object's own z angle. Its field is read and not used.
// A component; main thread only.
#pragma once

#include "binding/QelBindSingle.h"
#include "ui/Annulus.h"
#include "ui/UIGradient.h"

namespace qel {

class QelBindLoadingAnimation : public QelBindSingle {
    QEL_CLASS(QelBindLoadingAnimation, (QelBindSingle),
              (AnnulusScirpt, LengthSpeed, RotateSpeed, lengthSpeed, GraditentScript, IsAnimate, Start, Update,
               UpdateView),
              (), ())
    QEL_HOTFIX_CLASS(QelBindLoadingAnimation, void())

    QelBindLoadingAnimation();

    engine::Ref<Annulus> AnnulusScirpt;
    float LengthSpeed = 0;
    // Degrees per second.
    float RotateSpeed = 0;
    // The fill's current speed: LengthSpeed, its sign turned at each bound.
    float lengthSpeed = 0;
    engine::Ref<UIGradient> GraditentScript;
    bool IsAnimate = true;

    void Start() override;
    void Update() override;
    void UpdateView() override;
};

} // namespace qel
