#include "config/TextTranslate.h"

#include <stdexcept>

#include "config/LanguageManager.h"
#include "engine/GameObject.h"

namespace qel {

void TextTranslate::Start()
{
    if (LanguageManager::Ins == nullptr)
        throw std::logic_error("TextTranslate on '" + get_gameObject().GetPath() + "': no LanguageManager is running");
    LanguageManager::Ins->RegistrerTranslate(*this);
    if (_text == nullptr)
        _text = GetComponent<engine::Text>();
    OnChange();
}

void TextTranslate::OnDestroy()
{
    if (LanguageManager::Ins != nullptr)
        LanguageManager::Ins->UnregisterTranslate(*this);
}

void TextTranslate::OnChange()
{
    if (_text != nullptr)
        _text->text = LanguageManager::Ins->Translate(Key);
}

} // namespace qel
