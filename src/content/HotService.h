// The start-up screen's tip display: shows a short text in Tips, for a number of seconds or until
// replaced, and takes tips raised on the event bus under "ShowTips" (one text argument) from any
// part of the player. A component of the start-up screen, found through Instance. Main thread.
#pragma once

#include <string>

#include "content/SceneSingleton.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"

namespace qel {

class HotService : public SceneSingleton<HotService> {
    QEL_CLASS(HotService, (SceneSingleton<HotService>), (Tips, ShowTips, SetTipsVis, ShowTipsHandler), (), ())

    static constexpr std::string_view ShowTipsEvent = "ShowTips";

    // Set on the scene; every call below throws when it names no text.
    engine::Ref<engine::Text> Tips;

    // Shows des; unless time is 0, clears the text time seconds (game time) later, whatever tip
    // is showing by then.
    engine::Task<void> ShowTips(std::string des, float time);
    // Shows or hides the tip's object.
    void SetTipsVis(bool vis);
    // The bus handler: a tip that stays until replaced.
    void ShowTipsHandler(std::string des);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Text& TipsText() const;
};

} // namespace qel
