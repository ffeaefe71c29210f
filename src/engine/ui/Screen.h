// The size of the screen the run draws to, in pixels: a setting of the run (qel-player's
// --screen WxH), 1920 x 1080 unless set. Canvases, scalers and cameras read it every time they
// need it, so a change takes effect from the next use. Main thread only.
#pragma once

#include "engine/Describe.h"

namespace qel::engine {

class Screen {
    QEL_CLASS(Screen, (), (get_width, get_height, get_dpi), (), ())

    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;

    static int get_width();
    static int get_height();
    // The pixel density content may scale physical sizes by; a fixed 96 headless.
    static float get_dpi() { return 96; }
    // Both sizes must be positive; anything else is refused with an exception.
    static void SetSize(int width, int height);
};

} // namespace qel::engine
