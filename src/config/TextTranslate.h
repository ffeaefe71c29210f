// Shows the translation of a key in a text element and follows language changes: registers with
// the localisation manager when it starts and unregisters when destroyed. A component next to the
// text element; Key and _text are set on the scene object. Main thread only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "lua/HotfixSlot.h"

namespace qel {

class TextTranslate : public engine::Component {
    QEL_CLASS(TextTranslate, (engine::Component), (Key, _text, Start, OnDestroy, OnChange), (), ())
    QEL_HOTFIX_CLASS(TextTranslate, void())

    TextTranslate();

    std::string Key;
    // The element to fill; when none is set, the Text on the same object.
    engine::Ref<engine::Text> _text;

    void Start() override;
    void OnDestroy() override;

    virtual void OnChange();
};

} // namespace qel
