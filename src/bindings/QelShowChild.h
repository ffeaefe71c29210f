// Shows a chosen set of its object's children: the value is a Lua array of 0-based child indexes;
// each pass shows exactly the children listed and hides the others. Entries that are not valid
// child indexes are ignored; a value that is not a table changes nothing. A component; main
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "binding/QelBindSingle.h"

namespace qel {

class QelShowChild : public QelBindSingle {
    QEL_CLASS(QelShowChild, (QelBindSingle), (UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelShowChild, void())

    QelShowChild();

    void UpdateView() override;

private:
    std::vector<std::int32_t> _showList;
};

} // namespace qel
