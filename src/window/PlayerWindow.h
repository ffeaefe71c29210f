// A desktop window that shows the running scenes' canvases: each Present draws them with the
// snapshot renderer at the screen's size and shows that picture stretched over the window. Its
// title names the case and the frame rate. SDL's video is initialised by the constructor and shut
// down by the destructor, so a run without a window never touches SDL. One at a time; main thread.
#pragma once

#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/CanvasRenderer.h"

namespace qel::window {

class PlayerWindow {
public:
    // Pixels as the window shows them: 0xAARRGGBB, rows from the top.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

    // Opens a window of the screen size (width x height pixels); throws naming SDL's error when
    // there is no display or the window cannot be made.
    PlayerWindow(int width, int height);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // Draws the canvases as they stand, shows them and counts the frame for the title's rate.
    void Present(std::string_view caseCode);
    // What the window showed at the last Present, read back from the window's renderer.
    [[nodiscard]] Picture ReadPixels();
    void Hide();

    SDL_Window* Handle() const { return window_; }
    // The window's size in its own pixels (the user may have resized it).
    SDL_Point Size() const;
    // The title: "qel-player", the case code when there is one, the frame rate.
    static std::string Title(std::string_view caseCode, double framesPerSecond);

private:
    void Upload();
    void Release();
    // Throws when SDL found no display and fell back to a driver that shows nothing.
    static void RequireDisplay();
    void UpdateTitle(std::string_view caseCode);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    render::CanvasRenderer canvases_;
    // Frames presented since the title last changed, and when it did (SDL ticks, ms).
    int framesCounted_ = 0;
    std::uint64_t countStart_ = 0;
    double framesPerSecond_ = 0;
};

} // namespace qel::window
