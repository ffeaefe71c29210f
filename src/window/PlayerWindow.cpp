/*
 * Puts a cairo picture of the canvases on the screen through an SDL window, renderer and texture.
 * The constructor makes these in order of dependence and Release undoes whatever exists, both for
 * a constructor that fails part way and for the destructor. Present draws into the cairo surface,
 * Upload copies that into the texture and the back buffer, and ReadPixels repeats the upload to
 * read the result back.
 */
#include "window/PlayerWindow.h"

#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

namespace qel::window {
namespace {

// SDL keeps only its latest error, so call this straight after the SDL call that failed.
[[noreturn]] void Fail(std::string_view what)
{
    throw std::runtime_error(fmt::format("the window: {}: {}", what, SDL_GetError()));
}

// How often the title's frame rate is brought up to date, in milliseconds.
constexpr std::uint64_t TitlePeriodMs = 500;

} // namespace

PlayerWindow::PlayerWindow(int width, int height)
{
    // Ctrl-C in the terminal stops the player as it does without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A failure here is thrown outside the try block, so Release does not shut down a subsystem
    // that never started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Fail("cannot start SDL's video (no display? DISPLAY names it)");
    // The destructor does not run for an object whose constructor throws, so the catch block has
    // to release what was made so far.
    try {
        RequireDisplay();
        window_ = SDL_CreateWindow(Title("", 0).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_)
            Fail(fmt::format("cannot open a window of {}x{}", width, height));
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_)
            Fail("cannot draw into the window");
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_)
            Fail("cannot make the picture's texture");
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // Cairo reports failure through the status of the surface it returns, not through a null
        // pointer.
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(fmt::format("the window: cannot make a picture of {}x{}: {}", width, height,
                                                 cairo_status_to_string(cairo_surface_status(surface_))));
    } catch (...) {
        Release();
        throw;
    }
    // Counting starts once everything is open, so the set-up time does not lower the first frame
    // rate.
    countStart_ = SDL_GetTicks64();
}

void PlayerWindow::RequireDisplay()
{
    // Without a display SDL falls back to drivers that show nothing; only asked for by name are they meant.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy the dummy driver passes; with the variable unset the same driver
    // throws.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        throw std::runtime_error(fmt::format("the window: cannot start SDL's video (no display? DISPLAY names it): "
                                             "only SDL's '{}' driver, which shows nothing, is available",
                                             driver));
}

PlayerWindow::~PlayerWindow()
{
    Release();
}

void PlayerWindow::Release()
{
    // The texture goes before its renderer, and the renderer before its window, because destroying
    // a renderer also frees its textures. The null tests cover a constructor that stopped half
    // way.
    if (surface_)
        cairo_surface_destroy(surface_);
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    surface_ = nullptr, texture_ = nullptr, renderer_ = nullptr, window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string PlayerWindow::Title(std::string_view caseCode, double framesPerSecond)
{
    if (caseCode.empty())
        return fmt::format("qel-player — {:.0f} fps", framesPerSecond);
    return fmt::format("qel-player — {} — {:.0f} fps", caseCode, framesPerSecond);
}

void PlayerWindow::Present(std::string_view caseCode)
{
    canvases_.Draw(surface_);
    Upload();
    SDL_RenderPresent(renderer_);
    UpdateTitle(caseCode);
}

void PlayerWindow::Upload()
{
    // Cairo may hold back drawing, so it must be flushed before its pixels are read directly.
    cairo_surface_flush(surface_);
    // Cairo's ARGB32 is a native-endian 32-bit ARGB word per pixel, which is SDL's ARGB8888.
    if (SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface_),
                          cairo_image_surface_get_stride(surface_)) != 0)
        Fail("cannot hand the picture to the window");
    // Null rectangles mean the whole texture onto the whole target, which stretches the picture
    // when the window has been resized.
    if (SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0)
        Fail("cannot draw the picture");
}

void PlayerWindow::UpdateTitle(std::string_view caseCode)
{
    ++framesCounted_;
    const std::uint64_t now = SDL_GetTicks64();
    // The rate is averaged over at least one period: 30 frames in 500 ms give 30 * 1000 / 500 =
    // 60. Returning early also keeps the divisor from being zero, and means a new case code
    // reaches the title only at the next update.
    if (now - countStart_ < TitlePeriodMs)
        return;
    framesPerSecond_ = framesCounted_ * 1000.0 / static_cast<double>(now - countStart_);
    framesCounted_ = 0;
    countStart_ = now;
    SDL_SetWindowTitle(window_, Title(caseCode, framesPerSecond_).c_str());
}

PlayerWindow::Picture PlayerWindow::ReadPixels()
{
    // The back buffer is not kept after a present, so the picture is drawn to it again first.
    Upload();
    Picture picture;
    // The output size is asked for each time because a resized window no longer matches the size
    // the surface was made with.
    if (SDL_GetRendererOutputSize(renderer_, &picture.width, &picture.height) != 0)
        Fail("cannot read the window's size");
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(),
                             picture.width * 4) != 0)
        Fail("cannot read the window's pixels");
    return picture;
}

void PlayerWindow::Hide()
{
    SDL_HideWindow(window_);
}

SDL_Point PlayerWindow::Size() const
{
    SDL_Point size{};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

} // namespace qel::window
