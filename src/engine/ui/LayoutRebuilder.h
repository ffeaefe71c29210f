// Lays a UI subtree out at once: children before their parents, every enabled layout group
// places its children and every enabled content-size fitter sizes its rectangle, so a parent
// sees its children's final sizes. Stateless; main thread.
#pragma once

#include "engine/Describe.h"
#include "engine/RectTransform.h"

namespace qel::engine {

class LayoutRebuilder {
    QEL_CLASS(LayoutRebuilder, (), (ForceRebuildLayoutImmediate), (), ())

    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

} // namespace qel::engine
