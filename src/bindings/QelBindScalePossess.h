// Scales its own transform evenly: the local scale becomes (s, s, s) for the bound number s. A
// component; main thread only.
#pragma once

#include "binding/QelBindSingle.h"

namespace qel {

class QelBindScalePossess final : public QelBindSingle {
    QEL_CLASS(QelBindScalePossess, (QelBindSingle), (UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindScalePossess, void())

    QelBindScalePossess();

    void UpdateView() override;
};

} // namespace qel
