// Keeps n children of its object shown, n = int(value): the first n are shown and the others
// hidden; when there are fewer than n, copies of Template are added as last children (keeping the
// template's placement in the world) until there are n. Copies are never destroyed, surplus
// children only hidden; n of 0 or less hides every child. A component; main thread only.
#pragma once

#include <memory>

#include "binding/QelBindSingle.h"
#include "engine/Template.h"

namespace qel {

class QelCloneTarget : public QelBindSingle {
    QEL_CLASS(QelCloneTarget, (QelBindSingle), (Template, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelCloneTarget, void())

    QelCloneTarget();

    // What the added children are copied from.
    std::shared_ptr<engine::Template> Template;

    void UpdateView() override;
};

} // namespace qel
