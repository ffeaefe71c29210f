// The input source of a run with a window: the window's mouse, wheel and keyboard become the
// input state the engine samples once per frame, with pointer positions in screen pixels from
// the lower-left corner, scaled from the window's size to the screen's. Events that would undo a
// change made in the same frame (a button released in the frame it went down) wait for the next
// frame, so that every press is seen, as an input script's click is. Closing the window sets
// windowClosed. With an input script the script plays the pointer and the keys, and the window
// adds only its close. Main thread.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <memory>
#include <set>

#include "engine/ui/InputSource.h"

namespace qel::window {

class PlayerWindow;

class WindowInput final : public engine::InputSource {
public:
    // script may be null: the window's own pointer and keys play.
    WindowInput(PlayerWindow& window, std::unique_ptr<engine::InputSource> script);

    void Sample(engine::InputState& state) override;

    // A window point (pixels from the top left) on the screen (pixels from the lower left, at
    // pixel centres).
    engine::Vector2 ToScreen(int x, int y) const;
    // The window pixel that shows a screen point: the inverse of ToScreen.
    SDL_Point ToWindow(engine::Vector2 point) const;

private:
    // Applies one event; false, leaving state untouched, when it must wait for the next frame.
    bool Apply(const SDL_Event& event, engine::InputState& state);
    // Keeps the events waiting within their limit, dropping pointer moves first.
    void Trim();

    PlayerWindow& window_;
    std::unique_ptr<engine::InputSource> script_;
    std::deque<SDL_Event> waiting_;
    // What this frame changed: buttons and keys, to hold back an event that undoes them.
    std::array<bool, engine::InputState::MouseButtonCount> buttonChanged_{};
    std::set<engine::KeyCode> keysChanged_;
};

} // namespace qel::window
