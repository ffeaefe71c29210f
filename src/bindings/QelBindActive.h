// Shows its own scene object exactly while the bound field passes the yes/no check (CheckType,
// NumberValue, ... of its value kind): a missing value hides it. A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"

namespace qel {

class QelBindActive final : public QelBindBoolen {
    QEL_CLASS(QelBindActive, (QelBindBoolen), (UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindActive, void())

    QelBindActive();

    void UpdateView() override;
};

} // namespace qel
