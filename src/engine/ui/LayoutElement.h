// Overrides what an element asks its layout for: sizes it sets (0 or more) replace the sizes its
// graphics or layout group ask for, and ignoreLayout takes it out of its parent's layout group.
// Main thread.
#pragma once

#include "engine/Component.h"

namespace qel::engine {

class LayoutElement : public Component {
    QEL_CLASS(LayoutElement, (Component), (ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight), (), ())

    bool ignoreLayout = false;
    // -1: not set.
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

} // namespace qel::engine
