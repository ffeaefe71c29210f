// Makes Rect as wide as the bound count times Unit, keeping its height, when CheckType is Equals
// (any other comparison leaves the width alone). A component; main thread only.
#pragma once

#include <cstdint>

#include "binding/QelBindBoolen.h"
#include "engine/RectTransform.h"

namespace qel {

class QelBindSetRectSizeDelta final : public QelBindBoolen {
    QEL_CLASS(QelBindSetRectSizeDelta, (QelBindBoolen), (Unit, Rect, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindSetRectSizeDelta, void())

    QelBindSetRectSizeDelta();

    std::int32_t Unit = 0;
    engine::Ref<engine::RectTransform> Rect;

    void UpdateView() override;
};

} // namespace qel
