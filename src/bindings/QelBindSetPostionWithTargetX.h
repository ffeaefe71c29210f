// Moves Rect (or its own transform when Rect is not set) left of where it stood when created by
// the bound offset: local x = remembered x - offset, y and z kept, when CheckType is Equals. A
// rect transform moves by its anchored position, which shifts its local x one for one. A
// component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/RectTransform.h"

namespace qel {

class QelBindSetPostionWithTargetX final : public QelBindBoolen {
    QEL_CLASS(QelBindSetPostionWithTargetX, (QelBindBoolen), (Rect, Awake, UpdateView), (), (_OrignalPos))
    QEL_HOTFIX_CLASS(QelBindSetPostionWithTargetX, void())

    QelBindSetPostionWithTargetX();

    engine::Ref<engine::RectTransform> Rect;

    void Awake() override;
    void UpdateView() override;

private:
    engine::Transform& Target() const;

    engine::Vector2 _OrignalPos{0, 0};
};

} // namespace qel
