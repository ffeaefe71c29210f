/*
 * Answers input queries from two snapshots of the device state, this frame's and the last one's.
 * Install points a file-wide pointer at a new InputSystem and registers a frame system that
 * samples it once per run. The getters read the snapshots through Now and Before, and the Down and
 * Up queries compare the two, so they change only when a sample is taken. With nothing installed
 * the same getters read a constant idle state.
 */
#include "engine/ui/Input.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace qel::engine {
namespace {

// The installed source and the last two frames' state; the runtime's frame system owns it.
struct InputSystem {
    std::unique_ptr<InputSource> source;
    bool touchSupported = false;
    InputState now;
    InputState previous;

    ~InputSystem();
    void Sample()
    {
        // The copy must come before anything touches now, or the Down and Up queries would compare
        // a frame with itself. Keys and buttons are carried over, so a source only has to report
        // changes.
        previous = now;
        // Scrolling is an amount per frame, and sources may add to it, so it starts from zero each
        // time.
        now.scrollDelta = {0, 0};
        AgeTouches(now.touches);
        if (source)
            source->Sample(now);
    }
    // A new frame: ended touches go, the others stand still until the source moves them.
    static void AgeTouches(std::vector<Touch>& touches)
    {
        std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (Touch& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {0, 0};
        }
    }
};

InputSystem* installed = nullptr;
const InputState idle{};

InputSystem::~InputSystem()
{
    // When a newer installation has replaced this one, the pointer belongs to that one and must
    // stay.
    if (installed == this)
        installed = nullptr;
}

const InputState& Now()
{
    return installed ? installed->now : idle;
}

const InputState& Before()
{
    return installed ? installed->previous : idle;
}

std::size_t ButtonIndex(int button)
{
    if (button < 0 || button >= InputState::MouseButtonCount)
        throw std::invalid_argument("there is no mouse button " + std::to_string(button));
    return static_cast<std::size_t>(button);
}

// Two keys of one side count once and opposite sides cancel: LeftArrow with A gives -1, LeftArrow
// with D gives 0.
float KeyAxis(KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt)
{
    const auto& keys = Now().keys;
    float value = 0;
    if (keys.contains(negative) || keys.contains(negativeAlt))
        value -= 1;
    if (keys.contains(positive) || keys.contains(positiveAlt))
        value += 1;
    return value;
}

} // namespace

void Input::Install(Runtime& runtime, std::unique_ptr<InputSource> source, bool touchSupported)
{
    // The lambda below shares ownership, so the system lives as long as the runtime keeps the
    // frame system; installed itself owns nothing.
    auto system = std::make_shared<InputSystem>();
    system->source = std::move(source);
    system->touchSupported = touchSupported;
    installed = system.get();
    runtime.AddFrameSystem(FrameOrder, [system] {
        // A replaced system stays registered, but this test stops it from sampling its source any
        // further.
        if (installed == system.get())
            system->Sample();
    });
}

Vector3 Input::get_mousePosition()
{
    return {Now().mousePosition, 0};
}

Vector2 Input::get_mouseScrollDelta()
{
    return Now().scrollDelta;
}

bool Input::get_mousePresent()
{
    return true;
}

bool Input::get_touchSupported()
{
    return installed && installed->touchSupported;
}

int Input::get_touchCount()
{
    return static_cast<int>(Now().touches.size());
}

bool Input::get_anyKey()
{
    const auto& b = Now().mouseButtons;
    return !Now().keys.empty() || b[0] || b[1] || b[2];
}

bool Input::get_anyKeyDown()
{
    // Each key is compared with the last frame on its own, so a new key counts even while another
    // is held.
    for (KeyCode key : Now().keys)
        if (!Before().keys.contains(key))
            return true;
    for (int button = 0; button < InputState::MouseButtonCount; ++button)
        if (GetMouseButtonDown(button))
            return true;
    return false;
}

bool Input::GetMouseButton(int button)
{
    return Now().mouseButtons[ButtonIndex(button)];
}

bool Input::GetMouseButtonDown(int button)
{
    const std::size_t i = ButtonIndex(button);
    return Now().mouseButtons[i] && !Before().mouseButtons[i];
}

bool Input::GetMouseButtonUp(int button)
{
    const std::size_t i = ButtonIndex(button);
    return !Now().mouseButtons[i] && Before().mouseButtons[i];
}

bool Input::GetKey(KeyCode key)
{
    return Now().keys.contains(key);
}

bool Input::GetKeyDown(KeyCode key)
{
    return Now().keys.contains(key) && !Before().keys.contains(key);
}

bool Input::GetKeyUp(KeyCode key)
{
    return !Now().keys.contains(key) && Before().keys.contains(key);
}

Touch Input::GetTouch(int index)
{
    const auto& touches = Now().touches;
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
        throw std::out_of_range("there is no touch " + std::to_string(index) + " (touches: " +
                                std::to_string(touches.size()) + ")");
    return touches[static_cast<std::size_t>(index)];
}

float Input::GetAxis(std::string_view name)
{
    return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name)
{
    // The mouse axes are the movement between the two samples: from x 100 to x 130 is 30 pixels
    // and reads as 3.
    if (name == "Mouse X")
        return (Now().mousePosition.x - Before().mousePosition.x) * MouseAxisPerPixel;
    if (name == "Mouse Y")
        return (Now().mousePosition.y - Before().mousePosition.y) * MouseAxisPerPixel;
    if (name == "Mouse ScrollWheel")
        return Now().scrollDelta.y * ScrollAxisPerStep;
    if (name == "Horizontal")
        return KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (name == "Vertical")
        return KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    throw std::invalid_argument("the input axis '" + std::string(name) + "' is not set up");
}

const InputState& Input::Current()
{
    return Now();
}

const InputState& Input::Previous()
{
    return Before();
}

} // namespace qel::engine
