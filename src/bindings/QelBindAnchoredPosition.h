// Places a UI rectangle (Transform; its own when none is set) at the 2D vector in the bound field
// plus Offset's x and y. Anything but a 2D vector is not applied. A component; main thread only.
#pragma once

#include "binding/QelBindSingle.h"
#include "engine/RectTransform.h"

namespace qel {

class QelBindAnchoredPosition final : public QelBindSingle {
    QEL_CLASS(QelBindAnchoredPosition, (QelBindSingle), (Offset, Transform, Awake, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindAnchoredPosition, void())

    QelBindAnchoredPosition();

    engine::Vector3 Offset{0, 0, 0};
    engine::Ref<engine::RectTransform> Transform;

    void Awake() override;
    void UpdateView() override;
};

} // namespace qel
