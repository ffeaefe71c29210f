/*
 * Labels a branch button from its Index and, on a click, hands the label's text to StartParam and
 * starts the game.
 */
#include "launch/BranchController.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "launch/StartParam.h"

namespace qel {

void BranchController::Start()
{
    // The width 2 pads but never cuts: Index 7 gives "MT0007", 12 gives "MT0012" and 123 gives
    // "MT00123".
    Label().text = fmt::format("MT00{:02}", Index);
    engine::Button* button = get_gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    button_ = *button;
    clickListener_ = button->onClick.AddListener([self = engine::Ref<BranchController>(*this)] { self->ButtonClick(); });
}

void BranchController::OnDestroy()
{
    // button_ is unset when Start found no Button, and then there is no listener to remove.
    if (button_)
        button_->onClick.RemoveListener(clickListener_);
}

void BranchController::ButtonClick()
{
    StartParam* start = StartParam::get_Instance();
    if (!start)
        throw std::logic_error("BranchController on '" + get_gameObject().GetPath() +
                               "': no StartParam is loaded to start the branch with");
    // The branch must be set before StartGame is called.
    start->Branch = Label().text;
    start->StartGame();
}

engine::Text& BranchController::Label() const
{
    if (!BranchName)
        throw std::logic_error("BranchController on '" + get_gameObject().GetPath() + "' has no BranchName label set");
    return *BranchName;
}

} // namespace qel
