// Makes a control (any selectable: button, toggle, slider, ...) interactable exactly while the
// bound field passes the yes/no check. A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/ui/Selectable.h"

namespace qel {

class QelBindSelectable final : public QelBindBoolen {
    QEL_CLASS(QelBindSelectable, (QelBindBoolen), (Selectable, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindSelectable, void())

    QelBindSelectable();

    engine::Ref<engine::Selectable> Selectable;

    void UpdateView() override;
};

} // namespace qel
