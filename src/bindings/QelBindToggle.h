// Shows the boolean at Path on the toggle of its own object and calls the bound table's function
// EventFuncName with each new state of the toggle, whether the learner or a pass changed it. A
// missing toggle makes it do nothing; a missing function only leaves out the call. A component;
// main thread only.
#pragma once

#include <string>

#include "binding/QelBinding.h"
#include "bindings/ToggleLink.h"

namespace qel {

class QelBindToggle final : public QelBinding {
    QEL_CLASS(QelBindToggle, (QelBinding), (Path, EventFuncName, Start, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindToggle, void())

    QelBindToggle();

    std::string Path;
    std::string EventFuncName;

    void Start() override;
    void UpdateView() override;
    void DisposeHandling() override;

private:
    ToggleLink _toggle;
};

} // namespace qel
