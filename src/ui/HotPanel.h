// The hot-update panel: shows the update's progress, raised on the event bus under
// "HotPanel_Process" (a fraction and an unused text), as a whole percentage in its descendant
// "PercentText", and tells the layer manager once the update is through (HotType 1). Its canvas
// takes the layer manager's UI camera. A component on the root of the built-in
// "HotPanel/HotPanel" template; main thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "lua/HotfixSlot.h"

namespace qel {

class HotPanel : public engine::Component {
    QEL_CLASS(HotPanel, (engine::Component),
              (SliderMin, _txtProcess, _canvas, _lastHotType, onHotEvent, OnHotSetText, Awake, OnDestroy), (), ())
    QEL_HOTFIX_CLASS(HotPanel, void())

    static constexpr std::string_view ProcessEvent = "HotPanel_Process";
    static constexpr std::string_view PercentTextName = "PercentText";

    HotPanel();

    float SliderMin = 0;
    // Found when the panel is created.
    engine::Ref<engine::Text> _txtProcess;
    engine::Ref<engine::Canvas> _canvas;
    int _lastHotType = 0;

    // Shows p as "<whole percent> %"; from p = 1 on, the update counts as through.
    void onHotEvent(float p, std::string s);
    void OnHotSetText(int type);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace qel
