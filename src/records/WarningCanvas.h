// The warning display: shows a message the learner must see (a refused score sending, a launch
// that cannot start, a failed installer download), counts quitTime seconds down on screen and
// quits the process. It subscribes to the session controller's httpWarningAction in Init and
// leaves it when its object is switched off. A component of the main scene; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "lua/HotfixSlot.h"

namespace qel {

class WarningCanvas : public engine::Component {
    QEL_CLASS(WarningCanvas, (engine::Component), (txt_Info, txt_Time, quitTime, Init, ShowErrorInfo, OnDisable), (),
              ())
    QEL_HOTFIX_CLASS(WarningCanvas, void())

    engine::Ref<engine::Text> txt_Info;
    engine::Ref<engine::Text> txt_Time;
    // Seconds shown before the process quits.
    std::int32_t quitTime = 5;

    WarningCanvas();

    // Subscribes ShowErrorInfo to the current controller's warnings; throws RecordsError when
    // there is no controller.
    void Init();
    // Switches the canvas on with info and the countdown, which then quits the process.
    void ShowErrorInfo(const std::string& info);
    // The countdown: shows quitTime once a second down to 0, then quits (not through the exit scene).
    engine::Routine Quit();

    void OnDisable() override;

private:
    void ShowTime();

    std::optional<std::uint64_t> subscription_;
};

} // namespace qel
