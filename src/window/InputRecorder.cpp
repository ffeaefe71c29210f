/*
 * Wraps an input source and writes one JSON object per line: first the seed, then for each frame
 * its clock step followed by what changed. Sample copies the state, lets the source alter it, and
 * passes both versions to WriteChanges, which compares them and sends its lines through Write. The
 * stream's own error state, tested once per frame after the flush, decides whether recording goes
 * on.
 */
#include "window/InputRecorder.h"

#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/KeyCode.h"

namespace qel::window {

using engine::InputState;
using engine::TouchPhase;
using Json = nlohmann::ordered_json;

namespace {

// The ordered JSON type keeps insertion order, so each line starts with the frame and the action,
// and callers add their fields after those.
Json Action(std::int64_t frame, const char* action)
{
    return Json{{"frame", frame}, {"action", action}};
}

Json At(Json line, engine::Vector2 point)
{
    line["x"] = point.x;
    line["y"] = point.y;
    return line;
}

} // namespace

InputRecorder::InputRecorder(std::unique_ptr<engine::InputSource> source, std::filesystem::path file, std::uint64_t seed,
                             std::optional<std::int64_t> wallClock)
    : source_(std::move(source)), file_(std::move(file)), out_(file_, std::ios::binary | std::ios::trunc)
{
    if (!out_)
        throw std::runtime_error("cannot write the recording " + file_.string() + ": " + std::strerror(errno));
    Json first{{"seed", seed}};
    if (wallClock)
        first["wall_clock"] = *wallClock;
    Write(first);
}

void InputRecorder::Sample(InputState& state)
{
    // The copy must be taken before the source runs, since the source changes state in place and
    // the old values would be lost.
    const InputState before = state;
    if (source_)
        source_->Sample(state);
    // The source has been sampled by now, so the run keeps its input after recording has stopped.
    if (failed_)
        return;
    const auto& runtime = engine::Runtime::Current();
    const std::int64_t frame = engine::Time::get_frameCount();
    Write(Json{{"frame", frame}, {"clock", runtime.UnscaledDeltaTime()}, {"real", runtime.Now().realTime}});
    WriteChanges(before, state, frame);
    out_.flush();
    // A stream stays failed after an error, so this one test after the flush also catches an
    // earlier line of the frame that could not be written.
    if (!out_) {
        failed_ = true;
        engine::Log::Error("The recording {} cannot be written ({}); recording stopped at frame {}", file_.string(),
                           std::strerror(errno), frame);
    }
}

void InputRecorder::WriteChanges(const InputState& before, const InputState& after, std::int64_t frame)
{
    // The move comes before the buttons, so a frame with both lists the pointer's new place ahead
    // of the press.
    if (after.mousePosition != before.mousePosition)
        Write(At(Action(frame, "move"), after.mousePosition));
    for (int b = 0; b < InputState::MouseButtonCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (after.mouseButtons[i] != before.mouseButtons[i]) {
            Json line = Action(frame, after.mouseButtons[i] ? "press" : "release");
            line["button"] = b;
            Write(line);
        }
    }
    const auto writeKey = [&](const char* action, engine::KeyCode key) {
        Json line = Action(frame, action);
        line["key"] = engine::KeyCodeName(key);
        Write(line);
    };
    for (engine::KeyCode key : before.keys)
        if (!after.keys.contains(key))
            writeKey("key_up", key);
    for (engine::KeyCode key : after.keys)
        if (!before.keys.contains(key))
            writeKey("key_down", key);
    // The wheel is compared with zero and not with the state before: it is an amount per frame, so
    // two frames that each scroll by (0, 1) must give two lines.
    if (after.scrollDelta != engine::Vector2(0, 0))
        Write(At(Action(frame, "scroll"), after.scrollDelta));
    WriteTouches(after, frame);
    if (after.windowClosed && !before.windowClosed)
        Write(Action(frame, "close"));
}

void InputRecorder::WriteTouches(const InputState& after, std::int64_t frame)
{
    for (const engine::Touch& touch : after.touches) {
        const char* action = touch.phase == TouchPhase::Began   ? "touch_begin"
                             : touch.phase == TouchPhase::Moved ? "touch_move"
                             : touch.phase == TouchPhase::Ended ? "touch_end"
                                                                : nullptr;
        // Touches are recorded by phase, not by comparison, so a finger in a phase other than
        // these three gives no line.
        if (!action)
            continue;
        Json line = At(Action(frame, action), touch.position);
        line["finger"] = touch.fingerId;
        Write(line);
    }
}

void InputRecorder::Write(const Json& line)
{
    out_ << line.dump() << '\n';
}

} // namespace qel::window
