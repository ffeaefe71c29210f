// A content-size fitter that tells code when its rectangle's size changed: after the fitter's own
// handling it calls SizeChangeAct, when set. A component; main thread.
#pragma once

#include <functional>

#include "engine/ui/ContentSizeFitter.h"
#include "lua/HotfixSlot.h"

namespace qel {

class AutomaticContent : public engine::ContentSizeFitter {
    QEL_CLASS(AutomaticContent, (engine::ContentSizeFitter), (SizeChangeAct), (), ())
    QEL_HOTFIX_CLASS(AutomaticContent, void())

    AutomaticContent();

    // Set by code.
    std::function<void()> SizeChangeAct;

protected:
    void OnRectTransformDimensionsChange() override;
};

} // namespace qel
