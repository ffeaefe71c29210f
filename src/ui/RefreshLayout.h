// A yes/no binding that re-lays out auto-sized UI content: refreshing puts its rectangle back at
// anchored x 0 and rebuilds the layout of it and its children at once. It refreshes when first
// active, and after each update whose check is true. It does not register with a root by itself:
// it joins one only through the root's BindingList. A component; main thread; not part of the
// script interface.
#pragma once

#include "binding/QelBindBoolen.h"

namespace qel {

class RefreshLayout : public QelBindBoolen {
    QEL_CLASS(RefreshLayout, (QelBindBoolen), (), (), ())

    void Start() override;
    void UpdateView() override;
    void Refresh();
};

} // namespace qel
