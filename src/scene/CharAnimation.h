// A typewriter text: it takes its label's text as the content when created, and whenever it is
// enabled shows it again from nothing, one character (a Unicode code point) every 1 / TalkSpeed
// seconds of game time. A component beside a Text; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "lua/HotfixSlot.h"

namespace qel {

class CharAnimation : public engine::Component {
    QEL_CLASS(CharAnimation, (engine::Component), (TalkSpeed, Awake, OnEnable, Update), (), ())
    QEL_HOTFIX_CLASS(CharAnimation, void())

    CharAnimation();

    // Characters per second; 0 shows nothing.
    std::uint8_t TalkSpeed = 20;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::Text> _text;
    std::string _talkContent;
    // The byte offset of the next character in _talkContent.
    int _index = 0;
    float _timeSetup = 0;
    float _timer = 0;
    bool _isPlaying = false;
};

} // namespace qel
