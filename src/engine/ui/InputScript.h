// The input source of headless runs: a JSON-lines file of timed pointer, touch and key actions
// (move, press, release, click on an object by path, drag between objects or by a pixel offset
// over some frames, touches that begin, move and end by finger id, taps, key down and up,
// scroll, closing the window), each starting at a frame number, a game time, or some frames after
// a mark line above it was reached (a wait of a test run that passed); and lines that set up a
// replay: the run's random seed and the recorded clock step of a frame. Actions
// that span frames (click, drag, key) are played out one step per frame. An object named by a
// path is looked up when its action starts: a UI element by its rect's centre on the screen,
// anything else through the main camera; an action whose object is missing is logged and
// skipped. Lines the script does not know may be taken by a line extension of the layer that
// runs the player (checks of a test run). The format is described in docs/input-script.md. Main
// thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/ui/InputSource.h"

namespace qel::engine {

class GameObject;

class InputScript final : public InputSource {
public:
    // What an extension made of a line: not its own; its own; its own and a mark, which later
    // lines may start "after" once MarkReached says in which frame it was reached.
    enum class Taken { No, Line, Mark };
    // Offered every non-blank line (its text and number) before the script reads it as an action.
    // What is wrong with a line it takes it throws, as text.
    using LineExtension = std::function<Taken(std::string_view line, int number)>;
    // The most frames a line may start after its mark: a year and more at 60 frames a second, and
    // far from overflowing a frame count.
    static constexpr std::int64_t MaxAfterFrames = 2'000'000'000;

    // Reading or parsing failures throw std::runtime_error naming the file and line.
    [[nodiscard]] static std::unique_ptr<InputScript> Load(const std::filesystem::path& file,
                                                           const LineExtension& extension = {});
    static std::unique_ptr<InputScript> Parse(std::string_view text, std::string name,
                                              const LineExtension& extension = {});
    // The object at a path of names from a root down ("Canvas/Panel/OK"), in any loaded scene;
    // null when there is none.
    static GameObject* FindByPath(std::string_view path);

    void Sample(InputState& state) override;
    // The mark on `line` was reached in `frame`: the actions after it become due.
    void MarkReached(int line, std::int64_t frame);
    // Every action has started and played out.
    bool Finished() const { return next_ == actions_.size() && running_.empty(); }
    // The random seed its "seed" line gives, and that line's number.
    std::optional<std::uint64_t> Seed() const { return seed_; }
    int SeedLine() const { return seedLine_; }
    // The wall clock at the recorded run's start, milliseconds since the epoch, from the seed line.
    std::optional<std::int64_t> WallClock() const { return wallClock_; }
    // The recorded clock steps of its "clock" lines, by frame.
    const std::map<std::int64_t, ClockStep>& Clock() const { return clock_; }

    enum class Kind { Move, Press, Release, Click, Drag, KeyDown, KeyUp, Key, Scroll, TouchBegin, TouchMove, TouchEnd, Tap, Close };

    struct Action {
        int line = 0;
        std::optional<std::int64_t> frame;
        std::optional<double> time;
        // Frames after the mark on line `mark` was reached.
        std::optional<std::int64_t> after;
        int mark = 0;
        Kind kind = Kind::Move;
        // Where: an object's path, or a screen point.
        std::string path;
        std::optional<Vector2> point;
        // Where a drag ends: an object's path, a screen point, or an offset from its start.
        std::string toPath;
        std::optional<Vector2> toPoint;
        std::optional<Vector2> offset;
        int frames = 10;
        int button = 0;
        int finger = 0;
        KeyCode key = KeyCode::None;
        Vector2 scroll{0, 0};
    };

private:
    struct Running {
        const Action* action;
        std::int64_t startFrame;
        Vector2 from;
        Vector2 to;
    };

    InputScript(std::string name, std::vector<Action> actions);
    bool IsDue(const Action& action) const;
    // False (logged) when an object it names is missing.
    bool Start(const Action& action, const InputState& state);
    // Plays the step for this frame; false once the action has played out.
    bool Step(const Running& running, std::int64_t frame, InputState& state) const;
    // Plays a touch action's step; false (logged) when it names a finger that is not down.
    bool StepTouch(const Running& running, std::int64_t step, InputState& state) const;
    std::optional<Vector2> Where(const Action& action, const std::string& path, const std::optional<Vector2>& point) const;

    std::string name_;
    std::vector<Action> actions_;
    std::size_t next_ = 0;
    std::vector<Running> running_;
    // The frame each mark line was reached in.
    std::map<int, std::int64_t> marks_;
    std::optional<std::uint64_t> seed_;
    int seedLine_ = 0;
    std::optional<std::int64_t> wallClock_;
    std::map<std::int64_t, ClockStep> clock_;
};

} // namespace qel::engine
