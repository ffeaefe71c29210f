// Watches a submit flag in the bound table: in every full pass in which Paths[1] is true, it
// raises the event named EventName with the array of step tables read from Paths[0] (none when
// that is not a table). A component; main thread only.
#pragma once

#include <string>

#include "binding/QelBindMultiple.h"

namespace qel {

class QelBindSetupSubmit : public QelBindMultiple {
    QEL_CLASS(QelBindSetupSubmit, (QelBindMultiple), (EventName, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindSetupSubmit, void())

    QelBindSetupSubmit();

    // The submit event; a QelGetSetupCount listens under the same name (its SetupSubmitMsg).
    std::string EventName;

    void UpdateView() override;
};

} // namespace qel
