/*
 * Reveals a text gradually, by raising the visible-character limit (PlainOutput) or by raising
 * vertex alpha (FadingOutput). Enabling waits a frame, then OutputText stores text and callback
 * and StartOutput picks the routine by _fadeRange. Every ending, whether finished, completed early
 * or interrupted, goes through OnOutputEnd, which hands state_ to the callback; state_ must
 * therefore be set before that call.
 */
#include "ui/Typewriter.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace qel {

namespace {

constexpr std::uint8_t Opaque = 255;

// Seconds per character: 20 gives 0.05. Speed 0 gives infinity, which no timer reaches.
double IntervalOf(std::uint8_t speed)
{
    return 1.0 / static_cast<double>(speed);
}

} // namespace

engine::RichText& Typewriter::TextComponent() const
{
    if (_textComponent == nullptr)
        throw std::logic_error(
            fmt::format("Typewriter on \"{}\": there is no RichText on its object", get_gameObject().GetPath()));
    return *_textComponent;
}

void Typewriter::set_OutputSpeed(std::uint8_t value)
{
    _outputSpeed = value;
    // A running routine read its speed and range when it began, so it is finished here and the new
    // value applies from the next output.
    CompleteOutput();
}

void Typewriter::set_FadeRange(std::uint8_t value)
{
    _fadeRange = value;
    CompleteOutput();
}

void Typewriter::Awake()
{
    _textComponent = get_gameObject().GetComponent<engine::RichText>();
    // Lays the text out first, so that the character count tested next is current.
    ShowAllCharacters();
    if (TextComponent().get_textInfo().characterCount == 0) {
        state_ = TypewriterState::Completed;
        OnOutputEnd(false);
        return;
    }
    HideAllCharacters();
}

void Typewriter::OnEnable()
{
    StartRoutine("TypeOnEnable", TypeOnEnable());
    // The routine types only from the next frame; until then this keeps the text already there out
    // of sight.
    HideAllCharacters();
}

void Typewriter::OnDisable()
{
    // The text went first (destroyed on its own); there is nothing left to show or hide.
    if (_textComponent == nullptr)
        return;
    if (state_ == TypewriterState::Outputting) {
        state_ = TypewriterState::Interrupted;
        StopOutput();
        OnOutputEnd(true);
    }
    // Showing first lifts the character limit a plain output may have left; hiding then sets the
    // alpha to 0, so the text does not flash up when enabled again.
    ShowAllCharacters();
    HideAllCharacters();
}

engine::Routine Typewriter::TypeOnEnable()
{
    co_await engine::NextFrame();
    engine::Log::Info(content);
    OutputText(content, nullptr);
}

void Typewriter::OutputText(std::string text, OutputEnd onOutputEnd)
{
    // The old output must be ended before the new callback is stored, or the new callback would
    // receive the old output's Interrupted.
    if (_outputRoutine != 0) {
        StopOutput();
        state_ = TypewriterState::Interrupted;
        OnOutputEnd(false);
    }
    TextComponent().text = std::move(text);
    _outputEndCallback = std::move(onOutputEnd);
    if (!get_isActiveAndEnabled()) {
        state_ = TypewriterState::Completed;
        OnOutputEnd(true);
        return;
    }
    StartOutput();
}

void Typewriter::CompleteOutput()
{
    if (state_ != TypewriterState::Outputting)
        return;
    state_ = TypewriterState::Completed;
    StopOutput();
    OnOutputEnd(true);
}

void Typewriter::StartOutput()
{
    const std::uint64_t id = _fadeRange > 0 ? StartRoutine("Output", FadingOutput()) : StartRoutine("Output", PlainOutput(true));
    // An output that ended in its first step has already been forgotten.
    if (engine::Runtime::Current().Routines().IsRunning(id))
        _outputRoutine = id;
}

void Typewriter::StopOutput()
{
    if (_outputRoutine != 0)
        StopRoutine(_outputRoutine);
    _outputRoutine = 0;
}

engine::Routine Typewriter::PlainOutput(bool skipFirstCharacter)
{
    engine::RichText& text = TextComponent();
    state_ = TypewriterState::Outputting;
    // StartOutput passes true, so the first character is visible from the start.
    text.set_maxVisibleCharacters(skipFirstCharacter ? 1 : 0);
    text.ForceMeshUpdate();
    double timer = 0;
    const double interval = IntervalOf(_outputSpeed);
    for (;;) {
        if (text.get_maxVisibleCharacters() >= text.get_textInfo().characterCount) {
            state_ = TypewriterState::Completed;
            OnOutputEnd(false);
            co_return;
        }
        timer += engine::Time::get_deltaTime();
        if (timer >= interval) {
            // The timer restarts from 0, so at most one character is added per frame.
            timer = 0;
            text.set_maxVisibleCharacters(text.get_maxVisibleCharacters() + 1);
        }
        co_await engine::NextFrame();
    }
}

engine::Routine Typewriter::FadingOutput()
{
    engine::RichText& text = TextComponent();
    state_ = TypewriterState::Outputting;
    // The count below must belong to the text just assigned, hence the layout before it; the
    // characters are hidden again afterwards to fade in from 0.
    ShowAllCharacters();
    const int count = text.get_textInfo().characterCount;
    if (count == 0) {
        state_ = TypewriterState::Completed;
        OnOutputEnd(false);
        co_return;
    }
    HideAllCharacters();
    double timer = 0;
    int head = 0;
    const double interval = IntervalOf(_outputSpeed);
    // Not 0, since StartOutput chooses this routine only for a positive range; the alpha is
    // divided by it.
    const int range = _fadeRange;
    while (state_ == TypewriterState::Outputting) {
        timer += engine::Time::get_deltaTime();
        bool allOpaque = true;
        const auto& characters = text.get_textInfo().characterInfo;
        // Only head and the range - 1 characters behind it are repainted; older ones reached full
        // alpha before leaving this window.
        for (int k = head; k >= std::max(0, head - range + 1); --k) {
            const auto& character = characters[static_cast<std::size_t>(k)];
            if (!character.isVisible)
                continue;
            // With range 10, half an interval gone and a character 2 behind head, the share is
            // (0.5 + 2) / 10 * 255 = 63.75, stored as 63. When head advances, the timer loses one
            // interval and the distance gains one, so the fade runs on smoothly.
            const double share = (timer / interval + (head - k)) / range * Opaque;
            const auto alpha = static_cast<std::uint8_t>(std::clamp(share, 0.0, static_cast<double>(Opaque)));
            SetAlpha(character, alpha);
            allOpaque = allOpaque && alpha == Opaque;
        }
        text.UpdateVertexData();
        if (timer >= interval) {
            // On the last character the timer is not reset but keeps growing, which carries the
            // remaining fades to the end: at range 10 and 0.05 s per character, about 0.5 s.
            if (head < count - 1) {
                timer = 0;
                ++head;
            } else if (allOpaque) {
                state_ = TypewriterState::Completed;
                OnOutputEnd(false);
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
}

void Typewriter::OnOutputEnd(bool showAll)
{
    // Cleared before the callback runs, so that a callback calling OutputText does not find this
    // output still running.
    _outputRoutine = 0;
    if (showAll)
        ShowAllCharacters();
    if (_outputEndCallback) {
        // Moved out before the call: it runs once, and a new callback stored during it is not
        // overwritten.
        auto callback = std::exchange(_outputEndCallback, nullptr);
        callback(state_);
    }
}

void Typewriter::SetAlpha(const engine::RichCharacterInfo& character, std::uint8_t alpha)
{
    auto& colors = TextComponent().VertexColors();
    // A character's quad is four consecutive vertices from vertexIndex. This changes only the
    // array; the callers follow with UpdateVertexData.
    for (int v = character.vertexIndex; v < character.vertexIndex + 4; ++v)
        colors[static_cast<std::size_t>(v)].a = alpha;
}

void Typewriter::HideAllCharacters()
{
    engine::RichText& text = TextComponent();
    for (const auto& character : text.get_textInfo().characterInfo)
        if (character.isVisible)
            SetAlpha(character, 0);
    text.UpdateVertexData();
}

void Typewriter::ShowAllCharacters()
{
    engine::RichText& text = TextComponent();
    text.set_maxVisibleCharacters(text.get_textInfo().characterCount);
    // Lays out again: every character back at the colour its markup gives it.
    text.ForceMeshUpdate();
}

} // namespace qel
