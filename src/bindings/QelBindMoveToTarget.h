// Places an object where the script says: an update with exactly three values, a transform, a
// native.Vector3 and a function, sets the transform's local position to the vector and then
// calls the function with true. Anything else (a value missing, [0] not a transform, [1] not a
// vector) changes nothing. A component; main thread.
#pragma once

#include "binding/QelBindMultiple.h"

namespace qel {

class QelBindMoveToTarget : public QelBindMultiple {
    QEL_CLASS(QelBindMoveToTarget, (QelBindMultiple), (UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindMoveToTarget, void())

    QelBindMoveToTarget();

    void UpdateView() override;
};

} // namespace qel
