// Puts a given scene object into this holder: Paths name, in order, the object, its new name and
// (optionally) a local position as a script's Vector3. A pass with an object that still exists
// makes it a child of this object (keeping its place in the world), renames it when the name is a
// text, sets its local position when one is given, and shows it exactly when IsShow is set. A
// position that is not a Vector3 is logged and left out. A component; main thread only.
#pragma once

#include "binding/QelBindMultiple.h"

namespace qel {

class QelBindEnchaseObject : public QelBindMultiple {
    QEL_CLASS(QelBindEnchaseObject, (QelBindMultiple), (IsShow, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindEnchaseObject, void())

    QelBindEnchaseObject();

    bool IsShow = true;

    void UpdateView() override;
};

} // namespace qel
