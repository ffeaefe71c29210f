// Places its own transform at the 3D vector in the bound field: its local position when IsLocal,
// else its world position. Anything but a 3D vector is not applied. A component; main thread only.
#pragma once

#include "binding/QelBindSingle.h"

namespace qel {

class QelBindPosition final : public QelBindSingle {
    QEL_CLASS(QelBindPosition, (QelBindSingle), (IsLocal, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindPosition, void())

    QelBindPosition();

    bool IsLocal = false;

    void UpdateView() override;
};

} // namespace qel
