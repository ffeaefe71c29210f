// A bar drawn by width: its own rectangle becomes MinWidth + f x (MaxWidth - MinWidth) wide for
// the bound fraction f (read from the value's text form), keeping its height. A component; main
// thread only.
#pragma once

#include "binding/QelBindSingle.h"
#include "engine/RectTransform.h"

namespace qel {

class QelBindImageSlider final : public QelBindSingle {
    QEL_CLASS(QelBindImageSlider, (QelBindSingle), (MinWidth, MaxWidth, Start, UpdateView), (), (_value))
    QEL_HOTFIX_CLASS(QelBindImageSlider, void())

    QelBindImageSlider();

    float MinWidth = 0;
    float MaxWidth = 0;

    void Start() override;
    void UpdateView() override;

private:
    float _value = 0;
    engine::Ref<engine::RectTransform> _rect;
};

} // namespace qel
