/*
 * Reveals a text step by step by copying whole UTF-8 sequences from _talkContent into the label.
 * Awake must run before OnEnable: it finds the label and saves its text, which OnEnable then
 * clears. OnEnable also resets the position and timer, and Update advances them until the content
 * runs out.
 */
#include "scene/CharAnimation.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace qel {
namespace {

// The length of the UTF-8 sequence that begins with lead; a stray byte counts as one.
std::size_t SequenceLength(unsigned char lead)
{
    // Tested from the highest lead byte down, so each range needs only its lower bound: 0xE6 fails
    // the first test and gives 3.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

CharAnimation::CharAnimation()
{
    QEL_HOTFIX_CTOR(void());
}

void CharAnimation::Awake()
{
    QEL_HOTFIX_OVERRIDE(Component, Awake);
    _text = GetComponent<engine::Text>();
    if (!_text)
        throw std::logic_error("CharAnimation on '" + get_gameObject().GetPath() + "' needs a Text beside it");
    _talkContent = _text->text;
    engine::Log::Info("{0}", _talkContent);
}

void CharAnimation::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(Component, OnEnable);
    _text->text.clear();
    _index = 0;
    _timer = 0;
    // A speed of 20 gives 0.05 s per character; 0 is kept out of the division.
    _timeSetup = TalkSpeed == 0 ? 0 : 1.0f / TalkSpeed;
    _isPlaying = TalkSpeed != 0;
}

void CharAnimation::Update()
{
    QEL_HOTFIX_OVERRIDE(Component, Update);
    if (!_isPlaying)
        return;
    // The interval's remainder carries over, so the rate holds whatever the frame rate.
    _timer += static_cast<float>(engine::Time::get_deltaTime());
    // One long frame may show several characters: 0.12 s at 0.05 s each shows two and keeps 0.02
    // s.
    while (_isPlaying && _timer >= _timeSetup) {
        _timer -= _timeSetup;
        const auto at = static_cast<std::size_t>(_index);
        // Reached when the content is empty.
        if (at >= _talkContent.size()) {
            _isPlaying = false;
            break;
        }
        // A sequence cut short at the end of the content is limited to the bytes left.
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(_talkContent[at])),
                                            _talkContent.size() - at);
        _text->text.append(_talkContent, at, length);
        _index += static_cast<int>(length);
        _isPlaying = static_cast<std::size_t>(_index) < _talkContent.size();
    }
}

} // namespace qel
