// Sets the x of its own transform's local scale to the bound number, keeping y and z. A
// component; main thread only.
#pragma once

#include "binding/QelBindSingle.h"

namespace qel {

class QelBindScaleX final : public QelBindSingle {
    QEL_CLASS(QelBindScaleX, (QelBindSingle), (UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindScaleX, void())

    QelBindScaleX();

    void UpdateView() override;
};

} // namespace qel
