/*
 * Keeps a text element showing the translation of Key: starting registers the component with the
 * language manager and fills the text, and each OnChange call fills it again.
 */
#include "config/TextTranslate.h"

#include <stdexcept>

#include "config/LanguageManager.h"
#include "engine/GameObject.h"

namespace qel {

TextTranslate::TextTranslate()
{
    QEL_HOTFIX_CTOR(void());
}

void TextTranslate::Start()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Start);
    if (LanguageManager::Ins == nullptr)
        throw std::logic_error("TextTranslate on '" + get_gameObject().GetPath() + "': no LanguageManager is running");
    LanguageManager::Ins->RegistrerTranslate(*this);
    if (_text == nullptr)
        _text = GetComponent<engine::Text>();
    // Fills the text now, without waiting for a language change.
    OnChange();
}

void TextTranslate::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDestroy);
    // The manager may already be gone when the scene is torn down; there is then nothing to
    // unregister from.
    if (LanguageManager::Ins != nullptr)
        LanguageManager::Ins->UnregisterTranslate(*this);
}

void TextTranslate::OnChange()
{
    QEL_HOTFIX(OnChange);
    if (_text != nullptr)
        _text->text = LanguageManager::Ins->Translate(Key);
}

} // namespace qel
