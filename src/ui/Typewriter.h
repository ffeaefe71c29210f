// Types a text out on the rich-text component of its own object, one laid-out character after
// another at OutputSpeed characters per second, either showing each at once or fading FadeRange
// characters in together. Markup is never typed: only the characters the component lays out
// count. Whenever enabled it types `content` from the next frame on. A component; main thread,
// driven by a routine of its own that stops when the object becomes inactive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/RichText.h"
#include "ui/TypewriterState.h"

namespace qel {

class Typewriter : public engine::Component {
    QEL_CLASS(Typewriter, (engine::Component),
              (_outputSpeed, _fadeRange, content, get_State, get_OutputSpeed, set_OutputSpeed, get_FadeRange,
               set_FadeRange, CompleteOutput),
              (), ())

    using OutputEnd = std::function<void(TypewriterState)>;

    // Characters per second; 0 never advances, so the output waits until completed or interrupted.
    std::uint8_t _outputSpeed = 20;
    // Characters fading in at once; 0 shows each at once.
    std::uint8_t _fadeRange = 10;
    // Set on the scene: typed out whenever the component is enabled.
    std::string content;

    TypewriterState get_State() const { return state_; }
    std::uint8_t get_OutputSpeed() const { return _outputSpeed; }
    // Completes a running output first.
    void set_OutputSpeed(std::uint8_t value);
    std::uint8_t get_FadeRange() const { return _fadeRange; }
    // Completes a running output first.
    void set_FadeRange(std::uint8_t value);

    // Types text out from its first character, interrupting a running output (whose callback
    // gets Interrupted). onOutputEnd, which may be empty, is called once with the state the
    // output ended in; on a typewriter that is not active and enabled at once, with Completed.
    void OutputText(std::string text, OutputEnd onOutputEnd);
    // Shows the whole text of a running output at once; its callback gets Completed.
    void CompleteOutput();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine TypeOnEnable();
    engine::Routine PlainOutput(bool skipFirstCharacter);
    engine::Routine FadingOutput();
    void StartOutput();
    void StopOutput();
    // Forgets the routine; showing all puts every character back as the markup has it.
    void OnOutputEnd(bool showAll);
    void SetAlpha(const engine::RichCharacterInfo& character, std::uint8_t alpha);
    void HideAllCharacters();
    void ShowAllCharacters();
    engine::RichText& TextComponent() const;

    engine::Ref<engine::RichText> _textComponent;
    std::uint64_t _outputRoutine = 0;
    OutputEnd _outputEndCallback;
    TypewriterState state_ = TypewriterState::Completed;
};

} // namespace qel
