/*
 * Turns SDL events into the engine's per-frame input state. Sample moves the pending SDL events
 * into a queue, then Apply takes them from the front until one would change a button or key a
 * second time in the same frame; that event and those behind it stay queued. The sets of changed
 * buttons and keys are what Apply consults, so they are cleared at each Sample.
 */
#include "window/WindowInput.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/Log.h"
#include "engine/ui/Screen.h"
#include "window/PlayerWindow.h"

namespace qel::window {

using engine::KeyCode;

namespace {

// The keys input scripts name; others are not passed on.
std::optional<KeyCode> KeyOf(SDL_Keycode key)
{
    // SDL's codes for letters and digits are consecutive characters, so the distance from the
    // first one is the offset into KeyCode: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2. This
    // needs the KeyCode values of each range to be consecutive too.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    static constexpr std::pair<SDL_Keycode, KeyCode> named[] = {
        {SDLK_SPACE, KeyCode::Space},        {SDLK_RETURN, KeyCode::Return},      {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_TAB, KeyCode::Tab},            {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_DELETE, KeyCode::Delete},
        {SDLK_UP, KeyCode::UpArrow},         {SDLK_DOWN, KeyCode::DownArrow},     {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},   {SDLK_LSHIFT, KeyCode::LeftShift},   {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl},  {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_RALT, KeyCode::RightAlt},
    };
    for (const auto& [sdl, code] : named)
        if (sdl == key)
            return code;
    return std::nullopt;
}

// SDL's buttons 1 (left), 3 (right) and 2 (middle) as the engine's 0, 1 and 2.
std::optional<std::size_t> ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return std::nullopt;
    }
}

// Events waiting for later frames: far more than a learner makes, few enough to take no memory.
constexpr std::size_t MaxWaiting = 4096;

bool IsClose(const SDL_Event& event)
{
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

} // namespace

WindowInput::WindowInput(PlayerWindow& window, std::unique_ptr<engine::InputSource> script)
    : window_(window), script_(std::move(script))
{
}

engine::Vector2 WindowInput::ToScreen(int x, int y) const
{
    // The half pixel aims at pixel centres, and y is turned over. With a 200x100 window and a
    // 400x200 screen, window pixel (0, 0) becomes (0.5 * 2, 99.5 * 2) = (1, 199). The window must
    // not have a zero side.
    const SDL_Point size = window_.Size();
    const float sx = static_cast<float>(engine::Screen::get_width()) / static_cast<float>(size.x);
    const float sy = static_cast<float>(engine::Screen::get_height()) / static_cast<float>(size.y);
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(size.y - y) - 0.5f) * sy};
}

SDL_Point WindowInput::ToWindow(engine::Vector2 point) const
{
    const SDL_Point size = window_.Size();
    const float sx = static_cast<float>(size.x) / static_cast<float>(engine::Screen::get_width());
    const float sy = static_cast<float>(size.y) / static_cast<float>(engine::Screen::get_height());
    // With the same sizes, (1, 199) goes back to x = floor(0.5) = 0 and y = 100 - 1 - floor(99.5)
    // = 0.
    return {static_cast<int>(std::floor(point.x * sx)), size.y - 1 - static_cast<int>(std::floor(point.y * sy))};
}

void WindowInput::Sample(engine::InputState& state)
{
    // The script writes the state first, and the window's close is then added to it.
    if (script_)
        script_->Sample(state);
    for (SDL_Event event; SDL_PollEvent(&event);)
        waiting_.push_back(event);
    Trim();
    // These describe one frame's changes only; left uncleared, a held-back release would never be
    // let through.
    buttonChanged_ = {};
    keysChanged_.clear();
    // Stopping at the first event that must wait keeps the order. For down, up, move in one frame,
    // this frame takes the down, and the next takes the up and the move.
    while (!waiting_.empty() && Apply(waiting_.front(), state))
        waiting_.pop_front();
}

void WindowInput::Trim()
{
    if (waiting_.size() <= MaxWaiting)
        return;
    engine::Log::Warning("The window's input is {} events behind the frames; the oldest pointer moves are dropped",
                         waiting_.size());
    // Losing an old move costs only an intermediate position, while losing a press or release
    // would change what the input means. Those go only when no move is left to drop.
    for (auto it = waiting_.begin(); waiting_.size() > MaxWaiting && it != waiting_.end();)
        it = it->type == SDL_MOUSEMOTION ? waiting_.erase(it) : std::next(it);
    while (waiting_.size() > MaxWaiting)
        waiting_.pop_front();
}

bool WindowInput::Apply(const SDL_Event& event, engine::InputState& state)
{
    // Tested before the script check, so that the window can be closed while a script plays.
    if (IsClose(event)) {
        state.windowClosed = true;
        return true;
    }
    if (script_)
        return true;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        state.mousePosition = ToScreen(event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const auto button = ButtonOf(event.button.button);
        if (!button)
            return true;
        // Returns before the position is set, because an event that waits must leave the state as
        // it was.
        if (buttonChanged_[*button])
            return false;
        buttonChanged_[*button] = true;
        state.mousePosition = ToScreen(event.button.x, event.button.y);
        state.mouseButtons[*button] = event.type == SDL_MOUSEBUTTONDOWN;
        return true;
    }
    case SDL_MOUSEWHEEL: {
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // Added up rather than assigned, so several wheel events in one frame all count.
        state.scrollDelta += engine::Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip;
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const auto key = KeyOf(event.key.keysym.sym);
        // Unknown keys and auto-repeats count as dealt with; returning false for them would block
        // the queue.
        if (!key || event.key.repeat)
            return true;
        // The insertion fails when this key has already changed in this frame, and the event then
        // waits.
        if (!keysChanged_.insert(*key).second)
            return false;
        if (event.type == SDL_KEYDOWN)
            state.keys.insert(*key);
        else
            state.keys.erase(*key);
        return true;
    }
    default:
        return true;
    }
}

} // namespace qel::window
