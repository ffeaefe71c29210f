/*
 * Turns JSON lines into a list of pointer, touch, key and window actions and plays them into the
 * state handed to Sample. Parse offers a line to the extension first, then to ReplayReader, and
 * what neither takes becomes an Action through LineReader. Sample advances the actions in
 * running_, then starts those that have become due; next_ divides actions_ into started and
 * waiting ones. Seed, wall clock and clock steps are only stored here for the caller to fetch.
 * Mistakes in the text throw while parsing, whereas a missing object or a wrong finger during play
 * is logged and drops that action.
 */
#include "engine/ui/InputScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransformUtility.h"

namespace qel::engine {
namespace {

using Json = nlohmann::json;

// Finger ids of a script: more fingers than a hand has room for on a screen.
constexpr std::int64_t MaxFinger = 9;

// A finger that has ended is passed over although its touch is still listed for this frame, so the
// same id can go down again at once. The pointer leads into state.touches and is invalid once that
// vector grows.
Touch* FindTouch(InputState& state, int finger)
{
    for (Touch& t : state.touches)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

// KindOf searches this table for the text of "action". A new kind needs an entry here, a case in
// LineReader::Read for its arguments and a case in InputScript::Step to play it.
const std::pair<std::string_view, InputScript::Kind> kindNames[] = {
    {"move", InputScript::Kind::Move},       {"press", InputScript::Kind::Press},   {"release", InputScript::Kind::Release},
    {"click", InputScript::Kind::Click},     {"drag", InputScript::Kind::Drag},     {"key_down", InputScript::Kind::KeyDown},
    {"key_up", InputScript::Kind::KeyUp},    {"key", InputScript::Kind::Key},       {"scroll", InputScript::Kind::Scroll},
    {"touch_begin", InputScript::Kind::TouchBegin}, {"touch_move", InputScript::Kind::TouchMove},
    {"touch_end", InputScript::Kind::TouchEnd},     {"tap", InputScript::Kind::Tap},
    {"close", InputScript::Kind::Close},
};

// One list serves all actions: a key that Read is to accept must stand here, and a key that
// belongs to another action passes unnoticed.
constexpr std::string_view knownKeys[] = {"frame", "time", "after", "action", "path", "x", "y", "to", "to_x", "to_y",
                                          "offset", "frames", "button", "key", "finger"};

// Throws naming the first key of the line that known does not list (where: " in a clock line").
void RejectUnknownKeys(const Json& json, std::span<const std::string_view> known, std::string_view where = {})
{
    for (auto& item : json.items())
        if (std::ranges::find(known, item.key()) == known.end())
            throw std::runtime_error(fmt::format("unknown key \"{}\"{}", item.key(), where));
}

// Reads one line's action; what is wrong is thrown as text, the caller adds where.
class LineReader {
public:
    explicit LineReader(const Json& json) : json_(json) {}

    // mark: the nearest mark line above (0: none).
    InputScript::Action Read(int line, int mark)
    {
        if (!json_.is_object())
            throw std::runtime_error("expected a JSON object");
        RejectUnknownKeys(json_, knownKeys);
        InputScript::Action a;
        a.line = line;
        // The three tests add up as 0 or 1 each, so both a line without a start and a line with
        // two of them fail. IsDue relies on exactly one being set.
        if (json_.contains("frame") + json_.contains("time") + json_.contains("after") != 1)
            throw std::runtime_error("give exactly one of \"frame\", \"time\" and \"after\"");
        if (json_.contains("frame")) {
            a.frame = Integer("frame", 1);
        } else if (json_.contains("time")) {
            a.time = Number("time");
        } else {
            // Line numbers start at 1, so 0 can stand for no mark so far.
            if (mark == 0)
                throw std::runtime_error("\"after\" needs a wait line above it to start after");
            a.after = Integer("after", 0, InputScript::MaxAfterFrames);
            a.mark = mark;
        }
        a.kind = KindOf(String("action"));
        // A missing "path" gives an empty string, which stands for no path from here on; a value
        // that is not a text makes the JSON library throw.
        a.path = json_.value("path", std::string());
        // For a scroll, "x" and "y" are the amounts to scroll and not a place, and either may be
        // left out. Point would demand both.
        if (a.kind != InputScript::Kind::Scroll)
            a.point = Point("x", "y");
        switch (a.kind) {
        case InputScript::Kind::Move:
        case InputScript::Kind::Click:
        case InputScript::Kind::TouchBegin:
        case InputScript::Kind::TouchMove:
        case InputScript::Kind::Tap:
            RequirePlace(a.path, a.point, "\"path\" or \"x\" and \"y\"");
            break;
        case InputScript::Kind::Drag:
            ReadDrag(a);
            break;
        // These kinds work without a place: the buttons act where the pointer is, and a finger can
        // lift where it last was.
        case InputScript::Kind::Press:
        case InputScript::Kind::Release:
        case InputScript::Kind::TouchEnd:
        case InputScript::Kind::Close:
            break;
        case InputScript::Kind::KeyDown:
        case InputScript::Kind::KeyUp:
        case InputScript::Kind::Key:
            a.key = Key();
            break;
        case InputScript::Kind::Scroll:
            a.scroll = {json_.contains("x") ? Number("x") : 0, json_.contains("y") ? Number("y") : 0};
            break;
        }
        if (json_.contains("button"))
            a.button = static_cast<int>(Integer("button", 0));
        if (a.button > 2)
            throw std::runtime_error("\"button\" must be 0, 1 or 2");
        if (json_.contains("finger"))
            a.finger = static_cast<int>(Integer("finger", 0, MaxFinger));
        return a;
    }

private:
    void ReadDrag(InputScript::Action& a)
    {
        RequirePlace(a.path, a.point, "\"path\" or \"x\" and \"y\" for the start");
        a.toPath = json_.value("to", std::string());
        a.toPoint = Point("to_x", "to_y");
        if (json_.contains("offset")) {
            const Json& o = json_["offset"];
            if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number())
                throw std::runtime_error("\"offset\" must be [dx, dy] in pixels");
            a.offset = Vector2{o[0].get<float>(), o[1].get<float>()};
        }
        // The three ways to name the end are counted: "to" together with "offset" gives 2 and is
        // refused, as is 0. Start can therefore take the offset if there is one and otherwise look
        // up the path or point.
        const int ends = !a.toPath.empty() + a.toPoint.has_value() + a.offset.has_value();
        if (ends != 1)
            throw std::runtime_error("a drag needs exactly one of \"to\", \"to_x\" and \"to_y\", and \"offset\"");
        if (json_.contains("frames"))
            a.frames = static_cast<int>(Integer("frames", 1));
    }

    static void RequirePlace(const std::string& path, const std::optional<Vector2>& point, std::string_view what)
    {
        // The two sides are equal when neither is given (true and true) and when both are (false
        // and false), so this one test catches both mistakes.
        if (path.empty() == !point.has_value())
            throw std::runtime_error(fmt::format("give {}, not both", what));
    }

    static InputScript::Kind KindOf(const std::string& name)
    {
        for (auto& [kindName, kind] : kindNames)
            if (kindName == name)
                return kind;
        throw std::runtime_error(fmt::format("unknown action \"{}\"", name));
    }

    KeyCode Key() const
    {
        const std::string name = String("key");
        if (auto key = KeyCodeFromName(name))
            return *key;
        throw std::runtime_error(fmt::format("unknown key \"{}\"", name));
    }

    std::optional<Vector2> Point(const char* x, const char* y) const
    {
        // One coordinate without the other is an error and not an absent point: Number throws for
        // the one that is missing.
        if (!json_.contains(x) && !json_.contains(y))
            return std::nullopt;
        return Vector2{Number(x), Number(y)};
    }

    std::string String(const char* key) const
    {
        if (!json_.contains(key) || !json_[key].is_string())
            throw std::runtime_error(fmt::format("\"{}\" must be a text", key));
        return json_[key].get<std::string>();
    }

    float Number(const char* key) const
    {
        if (!json_.contains(key) || !json_[key].is_number())
            throw std::runtime_error(fmt::format("\"{}\" must be a number", key));
        return json_[key].get<float>();
    }

    std::int64_t Integer(const char* key, std::int64_t minimum) const
    {
        // A number written as 5.0 is stored as floating point and refused. One too large for a
        // signed 64-bit integer wraps to a negative value here and fails the minimum, which is 0
        // or 1 for every caller.
        if (!json_.contains(key) || !json_[key].is_number_integer() || json_[key].get<std::int64_t>() < minimum)
            throw std::runtime_error(fmt::format("\"{}\" must be a whole number of at least {}", key, minimum));
        return json_[key].get<std::int64_t>();
    }

    std::int64_t Integer(const char* key, std::int64_t minimum, std::int64_t maximum) const
    {
        // The shorter overload has already checked the type and the lower bound, so only the upper
        // one is left.
        const std::int64_t value = Integer(key, minimum);
        if (value > maximum)
            throw std::runtime_error(fmt::format("\"{}\" must be a whole number from {} to {}", key, minimum, maximum));
        return value;
    }

    // Only a reference: the parsed line must outlive the reader, which Parse ensures by using the
    // reader within a single statement.
    const Json& json_;
};

// A recorded clock step: no longer than an hour, as a recording of a stalled run could hold.
constexpr double MaxClockStep = 3600;

// The lines that set up a replay rather than act: {"seed": N, "wall_clock": MS} once, {"frame": N, "clock": STEP,
// "real": SECONDS} once per frame. What is wrong is thrown as text.
struct ReplayReader {
    std::optional<std::uint64_t> seed;
    std::optional<std::int64_t> wallClock;
    int seedLine = 0;
    std::map<std::int64_t, ClockStep> clock;

    // Whether the line is one of them.
    bool Read(const Json& json, int line)
    {
        // A line that is no object is left for LineReader, which reports it.
        if (!json.is_object())
            return false;
        // The seed is looked for first, so a line with both "seed" and "clock" goes to ReadSeed
        // and is refused there for its unknown key.
        if (json.contains("seed")) {
            ReadSeed(json, line);
            return true;
        }
        if (!json.contains("clock"))
            return false;
        static constexpr std::string_view clockKeys[] = {"frame", "clock", "real"};
        RejectUnknownKeys(json, clockKeys, " in a clock line");
        // A missing "frame" becomes a JSON null, which fails the integer test below and gets the
        // same message as a wrong value.
        const Json& frame = json.value("frame", Json());
        if (!frame.is_number_integer() || frame.get<std::int64_t>() < 1)
            throw std::runtime_error("a clock line needs \"frame\", a whole number of at least 1");
        const ClockStep step{Seconds(json, "clock", MaxClockStep), Seconds(json, "real", 1e9)};
        // emplace leaves an existing entry alone and reports false, so a repeated frame is an
        // error instead of silently replacing the first step.
        if (!clock.emplace(frame.get<std::int64_t>(), step).second)
            throw std::runtime_error(fmt::format("a second clock line for frame {}", frame.get<std::int64_t>()));
        return true;
    }

    void ReadSeed(const Json& json, int line)
    {
        static constexpr std::string_view seedKeys[] = {"seed", "wall_clock"};
        RejectUnknownKeys(json, seedKeys, " in a seed line");
        const Json& value = json["seed"];
        // The parser stores whole numbers without a minus sign as unsigned, so seeds above
        // 9223372036854775807 pass the first test and never reach the signed conversion in the
        // second.
        if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0))
            throw std::runtime_error("\"seed\" must be a whole number from 0 to 18446744073709551615");
        if (seed)
            throw std::runtime_error(fmt::format("a second seed line (the first is line {})", seedLine));
        seed = value.get<std::uint64_t>();
        seedLine = line;
        if (json.contains("wall_clock")) {
            const Json& wall = json["wall_clock"];
            if (!wall.is_number_integer() || wall.get<std::int64_t>() < 0)
                throw std::runtime_error("\"wall_clock\" must be a whole number of milliseconds since 1970");
            wallClock = wall.get<std::int64_t>();
        }
    }

    static double Seconds(const Json& json, const char* key, double maximum)
    {
        const Json& value = json.value(key, Json());
        // Written as a negated comparison so that a NaN, for which every comparison is false,
        // would be refused too.
        if (!value.is_number() || !(value.get<double>() >= 0) || value.get<double>() > maximum)
            throw std::runtime_error(fmt::format("\"{}\" must be a number of seconds from 0 to {}", key, maximum));
        return value.get<double>();
    }
};

} // namespace

GameObject* InputScript::FindByPath(std::string_view path)
{
    // "Canvas/Panel/OK" splits into the root name "Canvas" and the rest "Panel/OK". Without a
    // slash the whole path is the root name.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto& scene : Runtime::Current().Scenes().Scenes())
        for (auto& root : scene->Roots()) {
            if (root->get_name() != rootName)
                continue;
            if (slash == std::string_view::npos)
                return root.get();
            // Roots may share a name, so when this one has no such child the search goes on with
            // the next root and scene. The first match wins.
            if (Transform* found = root->get_transform().Find(path.substr(slash + 1)))
                return &found->get_gameObject();
        }
    return nullptr;
}

InputScript::InputScript(std::string name, std::vector<Action> actions) : name_(std::move(name)), actions_(std::move(actions))
{
}

std::unique_ptr<InputScript> InputScript::Load(const std::filesystem::path& file, const LineExtension& extension)
{
    // Binary mode keeps the carriage returns of Windows line ends. They do no harm: Parse counts
    // them as blank and the JSON parser skips them as white space.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(fmt::format("input script '{}' cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), extension);
}

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string name, const LineExtension& extension)
{
    std::vector<Action> actions;
    ReplayReader replay;
    std::istringstream lines{std::string(text)};
    std::string line;
    int mark = 0;
    // The number is counted in the loop header, so blank lines and lines taken by the extension
    // count too and messages match what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try {
            // The extension comes before the JSON parser, so its lines need not be JSON at all.
            const Taken taken = extension ? extension(line, number) : Taken::No;
            // A later mark replaces this one for the lines below it, so "after" refers to the
            // nearest mark above.
            if (taken == Taken::Mark)
                mark = number;
            if (taken != Taken::No)
                continue;
            const Json json = Json::parse(line);
            if (!replay.Read(json, number))
                actions.push_back(LineReader(json).Read(number, mark));
        } catch (const std::exception& e) {
            // Errors of the extension, the JSON parser and both readers arrive here as plain text
            // and leave with the script's name and line number.
            throw std::runtime_error(fmt::format("input script '{}' line {}: {}", name, number, e.what()));
        }
    }
    // Frame-timed actions by frame, time-timed ones by time, each kind in file order (so are the
    // actions after a mark).
    std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) {
        if (a.frame && b.frame)
            return *a.frame < *b.frame;
        if (a.time && b.time)
            return *a.time < *b.time;
        return false;
    });
    // The constructor is private, which std::make_unique could not call. The name is moved only
    // now because the error message in the loop needs it.
    std::unique_ptr<InputScript> script(new InputScript(std::move(name), std::move(actions)));
    script->seed_ = replay.seed;
    script->seedLine_ = replay.seedLine;
    script->wallClock_ = replay.wallClock;
    script->clock_ = std::move(replay.clock);
    return script;
}

bool InputScript::IsDue(const Action& action) const
{
    // The comparisons are "at least" and not "equal": game time seldom hits a value exactly, and
    // an action whose moment was passed over still starts at the next sample.
    if (action.frame)
        return Time::get_frameCount() >= *action.frame;
    if (action.time)
        return Time::get_time() >= *action.time;
    // A mark reached in frame 300 makes an action with "after" 5 due from frame 305. Until the
    // mark is reached the action just waits, and Finished stays false.
    const auto reached = marks_.find(action.mark);
    return reached != marks_.end() && Time::get_frameCount() >= reached->second + *action.after;
}

void InputScript::MarkReached(int line, std::int64_t frame)
{
    // emplace keeps the first frame reported for a line; a second report of the same mark changes
    // nothing.
    marks_.emplace(line, frame);
}

std::optional<Vector2> InputScript::Where(const Action& action, const std::string& path, const std::optional<Vector2>& point) const
{
    if (point)
        return point;
    GameObject* go = FindByPath(path);
    if (!go) {
        Log::Error("Input script '{}' line {}: there is no object at '{}'; the action is skipped", name_, action.line, path);
        return std::nullopt;
    }
    if (auto* rect = dynamic_cast<RectTransform*>(&go->get_transform()))
        return RectTransformUtility::ScreenCentre(*rect);
    // Anything that is not laid out as a UI element is placed by projecting its position through
    // the main camera; the conversion to Vector2 drops the depth.
    if (Camera* camera = Camera::get_main())
        return Vector2(camera->WorldToScreenPoint(go->get_transform().get_position()));
    Log::Error("Input script '{}' line {}: '{}' is no UI element and there is no main camera to see it through; the "
               "action is skipped",
               name_, action.line, path);
    return std::nullopt;
}

// Fixes the start and end points once, in the frame the action begins, so a drag does not follow
// an object that moves meanwhile. Only a successful start adds to running_.
bool InputScript::Start(const Action& action, const InputState& state)
{
    Running running{&action, Time::get_frameCount(), state.mousePosition, state.mousePosition};
    if (action.point || !action.path.empty()) {
        auto from = Where(action, action.path, action.point);
        if (!from)
            return false;
        running.from = running.to = *from;
    }
    if (action.kind == Kind::Drag) {
        if (action.offset) {
            // The offset counts from the resolved start: from (100, 200) an offset of (30, -10)
            // ends at (130, 190).
            running.to = running.from + *action.offset;
        } else {
            auto to = Where(action, action.toPath, action.toPoint);
            if (!to)
                return false;
            running.to = *to;
        }
    }
    running_.push_back(running);
    return true;
}

bool InputScript::Step(const Running& r, std::int64_t frame, InputState& state) const
{
    const Action& a = *r.action;
    // Counts frames from the start: Sample plays step 0 in the frame the action starts, and the
    // later steps in the frames that follow.
    const std::int64_t step = frame - r.startFrame;
    auto& button = state.mouseButtons[static_cast<std::size_t>(a.button)];
    switch (a.kind) {
    case Kind::Move:
        state.mousePosition = r.from;
        return false;
    case Kind::Press:
        button = true;
        return false;
    case Kind::Release:
        button = false;
        return false;
    case Kind::Click:
        state.mousePosition = r.from;
        // Down in the starting frame and up in the next, so that each change shows between two
        // samples. Doing both in one frame would leave nothing to see.
        button = step == 0;
        return step == 0;
    case Kind::Drag:
        if (step == 0) {
            state.mousePosition = r.from;
            button = true;
        } else if (step <= a.frames) {
            // With 10 frames, step 5 is half way and step 10 is exactly on the end point. The step
            // is at least 1 and at most frames here, so the divisor is not zero.
            state.mousePosition = r.from + (r.to - r.from) * (static_cast<float>(step) / static_cast<float>(a.frames));
        } else {
            // The release has a frame of its own after the pointer has arrived: a drag of 10
            // frames started in frame 20 arrives in frame 30 and lets go in frame 31.
            button = false;
        }
        return step <= a.frames;
    case Kind::KeyDown:
        state.keys.insert(a.key);
        return false;
    case Kind::KeyUp:
        state.keys.erase(a.key);
        return false;
    case Kind::Key:
        if (step == 0)
            state.keys.insert(a.key);
        else
            state.keys.erase(a.key);
        return step == 0;
    case Kind::Scroll:
        // Added and not assigned, so several scrolls that start in one frame sum up.
        state.scrollDelta += a.scroll;
        return false;
    case Kind::Close:
        state.windowClosed = true;
        return false;
    case Kind::TouchBegin:
    case Kind::TouchMove:
    case Kind::TouchEnd:
    case Kind::Tap:
        return StepTouch(r, step, state);
    }
    return false;
}

bool InputScript::StepTouch(const Running& r, std::int64_t step, InputState& state) const
{
    const Action& a = *r.action;
    // A tap acts as a begin in its first step and as an end in its second.
    const bool begins = a.kind == Kind::TouchBegin || (a.kind == Kind::Tap && step == 0);
    Touch* touch = FindTouch(state, a.finger);
    if (begins) {
        if (touch) {
            Log::Error("Input script '{}' line {}: finger {} is already down; the action is skipped", name_, a.line, a.finger);
            // Returning false for a tap as well drops its second step, which would otherwise lift
            // the finger another action put down.
            return false;
        }
        // Growing the vector may move its elements, which is harmless here because touch is null
        // in this branch.
        state.touches.push_back(Touch{a.finger, r.from, {0, 0}, TouchPhase::Began});
        return a.kind == Kind::Tap;
    }
    if (!touch) {
        Log::Error("Input script '{}' line {}: finger {} is not down; the action is skipped", name_, a.line, a.finger);
        return false;
    }
    // An end may say where the finger lifts.
    if (a.kind == Kind::TouchMove || a.point || !a.path.empty()) {
        // The difference must be taken before the position is overwritten: a move from (10, 10) to
        // (40, 30) gives a delta of (30, 20).
        touch->deltaPosition = r.from - touch->position;
        touch->position = r.from;
    }
    touch->phase = a.kind == Kind::TouchMove ? TouchPhase::Moved : TouchPhase::Ended;
    return false;
}

void InputScript::Sample(InputState& state)
{
    const std::int64_t frame = Time::get_frameCount();
    std::vector<Running> still;
    // Actions already under way go first, so in a frame where one click lets a button go and a new
    // press of it starts, the button ends up held.
    for (const Running& r : running_)
        if (Step(r, frame, state))
            still.push_back(r);
    running_ = std::move(still);
    // Frame-timed and time-timed actions are sorted apart: any later one may be due first. A due
    // action is moved to the front of the ones not started, which keeps the rest in order.
    for (std::size_t i = next_; i < actions_.size(); ++i) {
        if (!IsDue(actions_[i]))
            continue;
        const auto first = actions_.begin() + static_cast<std::ptrdiff_t>(next_);
        const auto due = actions_.begin() + static_cast<std::ptrdiff_t>(i);
        // With next_ at 1 and the due action at index 3, the order S, a, b, d becomes S, d, a, b.
        // Then next_ is 2, and a and b, already found not due, are not tested again this frame.
        // Only entries from next_ on move, so the pointers that running_ holds to started actions
        // stay valid.
        std::rotate(first, due, due + 1);
        // next_ advances before the start is tried, so an action that fails to start is passed
        // over for good and cannot keep the script from finishing.
        const Action& action = actions_[next_++];
        // Start has just appended this action, so back() is the right one. Playing step 0 at once
        // lets actions of a single step finish in the frame they start, and they are taken off
        // again here.
        if (Start(action, state) && !Step(running_.back(), frame, state))
            running_.pop_back();
    }
}

} // namespace qel::engine
