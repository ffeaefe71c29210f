// Shows the bound field (0 to 1) as the fill amount of the image of its own object, which it
// switches to filled mode when it first becomes active. A component; main thread only.
#pragma once

#include "binding/QelBindSingle.h"
#include "engine/ui/Image.h"

namespace qel {

class QelBindFillAmount final : public QelBindSingle {
    QEL_CLASS(QelBindFillAmount, (QelBindSingle), (Start, UpdateView), (), (_img))
    QEL_HOTFIX_CLASS(QelBindFillAmount, void())

    QelBindFillAmount();

    void Start() override;
    void UpdateView() override;

private:
    engine::Ref<engine::Image> _img;
};

} // namespace qel
