// Raises a bus event from a field: every pass whose Check() is true raises the argument-free
// event EventName (again at every such pass). A component; main thread only.
#pragma once

#include <string>

#include "binding/QelBindBoolen.h"

namespace qel {

class QelBindSingleEvent : public QelBindBoolen {
    QEL_CLASS(QelBindSingleEvent, (QelBindBoolen), (EventName, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindSingleEvent, void())

    QelBindSingleEvent();

    std::string EventName;

    void UpdateView() override;
};

} // namespace qel
