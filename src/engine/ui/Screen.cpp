/*
 * Holds the one screen size that the whole process shares, starting at the defaults and changed
 * through SetSize.
 */
#include "engine/ui/Screen.h"

#include <stdexcept>

#include <fmt/format.h>

namespace qel::engine {
namespace {

int width = Screen::DefaultWidth;
int height = Screen::DefaultHeight;

} // namespace

int Screen::get_width()
{
    return width;
}

int Screen::get_height()
{
    return height;
}

void Screen::SetSize(int newWidth, int newHeight)
{
    // Both are checked before either is stored, so a refused call leaves the old size intact.
    if (newWidth <= 0 || newHeight <= 0)
        throw std::invalid_argument(fmt::format("the screen size must be positive, not {} x {}", newWidth, newHeight));
    width = newWidth;
    height = newHeight;
}

} // namespace qel::engine
