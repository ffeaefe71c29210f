// Shows the bound field as text(v) on the text of its own object, taken when it is created. A
// missing value leaves the text as it is. A component; main thread only.
#pragma once

#include "binding/QelBindSingle.h"
#include "engine/ui/Text.h"

namespace qel {

class QelBindText final : public QelBindSingle {
    QEL_CLASS(QelBindText, (QelBindSingle), (Awake, UpdateView), (), (_text))
    QEL_HOTFIX_CLASS(QelBindText, void())

    QelBindText();

    void Awake() override;
    void UpdateView() override;

private:
    engine::Ref<engine::Text> _text;
};

} // namespace qel
