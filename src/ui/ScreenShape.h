// The shape test the screen adaptation shares: the UI is authored for a 16:9 reference screen,
// and a screen is "at most 16:9" when width / height <= 16 / 9 in single precision (so 1920 x 1080
// itself counts). Reads the engine's screen size; main thread.
#pragma once

#include "engine/ui/Screen.h"

namespace qel {

inline bool ScreenAtMost16By9()
{
    const float ratio = static_cast<float>(engine::Screen::get_width()) / static_cast<float>(engine::Screen::get_height());
    return ratio <= 16.0f / 9.0f;
}

} // namespace qel
