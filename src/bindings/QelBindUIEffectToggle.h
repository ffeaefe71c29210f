// A toggle binding (as QelBindToggle) that also colours up to three parts of the toggle by its
// state: its image (SelfImage), its label (Content) and an icon (Icon) each take their toggled
// colour while the toggle is on and their normal colour while it is off. While the pointer is over
// it, the parts whose highlight switch is set take their highlight colour; leaving restores the
// colours of the current state. Nothing is coloured before the first change or hover. A
// component; main thread only.
#pragma once

#include <string>

#include "binding/QelBinding.h"
#include "bindings/ToggleLink.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qel {

class QelBindUIEffectToggle final : public QelBinding, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
    QEL_CLASS(QelBindUIEffectToggle, (QelBinding),
              (Path, EventFuncName, SelfImage, NormalImageColor, ToggledImageColor, isImageHighlight, HightlightImageColor,
               Content, NormalContentColor, ToggledContentColor, isContentHighlight, HighlightContentColor, Icon,
               NormalIconColor, ToggledIconColor, isIconHighlight, HighlightIconColor, Start, UpdateView, OnPointerEnter,
               OnPointerExit),
              (), ())
    QEL_HOTFIX_CLASS(QelBindUIEffectToggle, void())

    QelBindUIEffectToggle();

    std::string Path;
    std::string EventFuncName;

    engine::Ref<engine::Image> SelfImage;
    engine::Color NormalImageColor{1, 1, 1, 1};
    engine::Color ToggledImageColor{1, 1, 1, 1};
    bool isImageHighlight = false;
    engine::Color HightlightImageColor{1, 1, 1, 1};

    engine::Ref<engine::Text> Content;
    engine::Color NormalContentColor{0, 0, 0, 1};
    engine::Color ToggledContentColor{1, 1, 1, 1};
    bool isContentHighlight = false;
    engine::Color HighlightContentColor{1, 1, 1, 1};

    engine::Ref<engine::Image> Icon;
    engine::Color NormalIconColor{1, 1, 1, 1};
    engine::Color ToggledIconColor{1, 1, 1, 1};
    bool isIconHighlight = false;
    engine::Color HighlightIconColor{1, 1, 1, 1};

    void Start() override;
    void UpdateView() override;
    void DisposeHandling() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    // Each present part in its toggled (on) or normal (off) colour.
    void ShowState(bool on);

    ToggleLink _toggle;
};

} // namespace qel
