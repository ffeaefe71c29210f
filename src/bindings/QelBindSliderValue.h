// Shows the bound number on Slider, never below Min. A component; main thread only.
#pragma once

#include "binding/QelBindSingle.h"
#include "engine/ui/Slider.h"

namespace qel {

class QelBindSliderValue final : public QelBindSingle {
    QEL_CLASS(QelBindSliderValue, (QelBindSingle), (Slider, Min, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindSliderValue, void())

    QelBindSliderValue();

    engine::Ref<engine::Slider> Slider;
    float Min = 0;

    void UpdateView() override;
};

} // namespace qel
