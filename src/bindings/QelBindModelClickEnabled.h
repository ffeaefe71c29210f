// Turns a component of a model on and off from the bound table: every refresh enables Target
// exactly when Check() answers true. A binding component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"

namespace qel {

class QelBindModelClickEnabled : public QelBindBoolen {
    QEL_CLASS(QelBindModelClickEnabled, (QelBindBoolen), (Target, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindModelClickEnabled, void())

    QelBindModelClickEnabled();

    engine::Ref<engine::Component> Target;

    void UpdateView() override;
};

} // namespace qel
