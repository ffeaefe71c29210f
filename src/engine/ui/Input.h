// What the player's code and scripts read of the input devices: mouse position and buttons (held,
// pressed this frame, released this frame), keys, touches, the scroll delta and the named axes
// "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal" and "Vertical". The state is sampled
// from the input source once per frame, before Start and Update, by a frame system that
// Input::Install adds to a runtime; without one every device reads as idle. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Describe.h"
#include "engine/ui/InputSource.h"

namespace qel::engine {

class Runtime;

class Input {
    QEL_CLASS(Input, (),
              (get_mousePosition, get_mouseScrollDelta, get_mousePresent, get_touchSupported, get_touchCount,
               get_anyKey, get_anyKeyDown, GetMouseButton, GetMouseButtonDown, GetMouseButtonUp, GetKey, GetKeyDown,
               GetKeyUp, GetTouch, GetAxis, GetAxisRaw),
              (), ())

    // The frame system's order: input is sampled before the UI events are delivered.
    static constexpr int FrameOrder = 0;
    // What one pixel of mouse movement and one step of the wheel read as on their axes.
    static constexpr float MouseAxisPerPixel = 0.1f;
    static constexpr float ScrollAxisPerStep = 0.1f;

    // Samples source (may be null: idle devices) on runtime from its next frame on, replacing an
    // earlier installation; touchSupported is what get_touchSupported reads. The state starts
    // idle; it ends with the runtime.
    static void Install(Runtime& runtime, std::unique_ptr<InputSource> source, bool touchSupported = false);

    // Pixels from the lower-left corner of the screen; z is always 0.
    static Vector3 get_mousePosition();
    static Vector2 get_mouseScrollDelta();
    static bool get_mousePresent();
    // Whether the device takes touches: as installed (qel-player --touch); false without input.
    static bool get_touchSupported();
    // Touches on the screen this frame, in the order they began; one that ended stays for the frame
    // of its end (phase Ended) and is gone the frame after.
    static int get_touchCount();
    static bool get_anyKey();
    static bool get_anyKeyDown();

    // Buttons 0 (left), 1 (right) and 2 (middle); other numbers throw.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Index 0 to touchCount - 1; others throw std::out_of_range.
    static Touch GetTouch(int index);
    // An axis not set up throws std::invalid_argument naming it. Headless axes are not smoothed,
    // so the two read alike.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // This frame's and last frame's state, for the event system.
    static const InputState& Current();
    static const InputState& Previous();
};

} // namespace qel::engine
