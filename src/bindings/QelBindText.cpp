/*
 * Looks the text component up once in Awake and reuses it in each pass. If it is missing, that is
 * logged in Awake, and the passes return silently instead of logging it again.
 */
#include "bindings/QelBindText.h"

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindText::QelBindText()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindText::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Awake);
    QelBindSingle::Awake();
    _text = GetComponent<engine::Text>();
    if (!_text)
        LogMissingPart(*this, "Text");
}

void QelBindText::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    engine::Text* text = _text.Get();
    if (!text || Value().IsNone())
        return;
    if (!AssignText(Value(), text->text))
        LogNotShown(*this, Path, Value(), "a text, a number or a boolean");
}

} // namespace qel
