// One button of the development branch chooser: it shows the branch "MT00" followed by its Index
// (at least two digits) on its label, and a click starts that branch through StartParam. A
// component on the button's object, which owns it; main thread.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qel {

class BranchController : public engine::Component {
    QEL_CLASS(BranchController, (engine::Component), (Index, BranchName, ButtonClick), (), ())

    std::int32_t Index = 0;
    // The label, which shows the branch and is what a click starts.
    engine::Ref<engine::Text> BranchName;

    // Writes the label and, when the object has a Button, listens to its clicks.
    void Start() override;
    void OnDestroy() override;

    // Sets StartParam.Branch to the label's text and starts the game; throws when there is no
    // label or no StartParam.
    void ButtonClick();

private:
    engine::Text& Label() const;

    engine::Ref<engine::Button> button_;
    std::uint64_t clickListener_ = 0;
};

} // namespace qel
