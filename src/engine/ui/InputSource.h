// Where input comes from: an input script in headless runs, or a desktop window. The input system
// asks its source once per frame, before Start and Update, to bring the device state up to that
// frame. Owned by the input system; main thread only.
#pragma once

#include <array>
#include <set>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/KeyCode.h"

namespace qel::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// The devices as they stand in one frame. The scroll delta is this frame's movement only.
struct InputState {
    static constexpr int MouseButtonCount = 3;

    Vector2 mousePosition{0, 0};
    std::array<bool, MouseButtonCount> mouseButtons{};
    std::set<KeyCode> keys;
    Vector2 scrollDelta{0, 0};
    std::vector<Touch> touches;
    // The user asked to close the window (stays set once asked).
    bool windowClosed = false;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Changes state (last frame's, scroll delta already cleared) into this frame's.
    virtual void Sample(InputState& state) = 0;
};

} // namespace qel::engine
