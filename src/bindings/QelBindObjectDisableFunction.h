// Calls a function of the bound table each time its object is disabled (deactivated, destroyed,
// or its root closed), with no arguments. The function is fetched at every pass, and already when
// the binding first runs if it has a table then, so that it can be called before the first pass.
// A component; main thread only.
#pragma once

#include "binding/QelBindFunction.h"

namespace qel {

class QelBindObjectDisableFunction : public QelBindFunction {
    QEL_CLASS(QelBindObjectDisableFunction, (QelBindFunction), (Start, UpdateView, OnDisable), (), ())
    QEL_HOTFIX_CLASS(QelBindObjectDisableFunction, void())

    QelBindObjectDisableFunction();

    void Start() override;
    void UpdateView() override;
    void OnDisable() override;
};

} // namespace qel
