// Colours a graphic by the yes/no check of the bound field: HightLightColor while it passes,
// NormalColor otherwise (a missing value counts as not passing). A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/ui/Graphic.h"

namespace qel {

class QelBindHighlightGraphicColor final : public QelBindBoolen {
    QEL_CLASS(QelBindHighlightGraphicColor, (QelBindBoolen), (HighlightItem, HightLightColor, NormalColor, UpdateView), (),
              ())
    QEL_HOTFIX_CLASS(QelBindHighlightGraphicColor, void())

    QelBindHighlightGraphicColor();

    engine::Ref<engine::Graphic> HighlightItem;
    engine::Color HightLightColor{1, 1, 1, 1};
    engine::Color NormalColor{1, 1, 1, 1};

    void UpdateView() override;
};

} // namespace qel
