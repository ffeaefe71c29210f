// The player with its window, under a virtual display: each run is the player's own run in a
// child process, driven from its frames by events pushed on SDL's queue as a user's mouse would
// make them; what it shows, ends with and records is set against headless runs of the real
// qel-player.
#include <gtest/gtest.h>

#include <cairo.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "XvfbDisplay.h"
#include "app/PlayerRun.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/RectTransformUtility.h"
#include "window/PlayerWindow.h"
#include "window/WindowInput.h"

namespace {

namespace fs = std::filesystem;
using qel::PlayerRun;
using qel::window::PlayerWindow;
using Json = nlohmann::json;

// Size of the virtual display and also the size the window is expected to open with.
constexpr int Width = 1920;
constexpr int Height = 1080;
// A run of the sample takes seconds; a child still running after this is stopped.
constexpr auto RunLimit = std::chrono::seconds(180);

// A missing file reads as empty text, so a search in it finds nothing, while Json::parse raises an
// error on it.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A status of -1 stands for a run that did not exit by itself, such as one ended by a signal or
// stopped at the time limit.
struct Result {
    int status = -1;
    std::string out;
};

// The window's screen point of an object, as an input script aims at it.
qel::engine::Vector2 CentreOf(const std::string& path)
{
    // Looks in the scene of the calling process, so it works only inside the child's frames, once
    // the object has been created.
    auto* object = qel::engine::InputScript::FindByPath(path);
    if (!object)
        throw std::runtime_error("no object at " + path);
    return qel::engine::RectTransformUtility::ScreenCentre(dynamic_cast<qel::engine::RectTransform&>(object->get_transform()));
}

void Push(SDL_Event event)
{
    // SDL copies the event into its queue, so the local may go. It returns 1 when the event was
    // added, 0 when a filter dropped it and a negative number on error; the last two both stop the
    // run, since a lost event would only show later as a puzzling difference.
    if (SDL_PushEvent(&event) != 1)
        throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}

// Pushes what a mouse does on the window: a move to a screen point, a left button going down
// or up there.
struct Mouse {
    PlayerWindow& window;

    // Borrows the conversion from WindowInput, so the test has no second mapping that could drift
    // from the one in use. The null source is enough because only the conversion is called.
    SDL_Point At(qel::engine::Vector2 point) const { return qel::window::WindowInput(window, nullptr).ToWindow(point); }
    void Move(qel::engine::Vector2 point) const
    {
        // Zeroed first, so that fields not set below hold no leftover stack bytes.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window.Handle());
        e.motion.x = At(point).x;
        e.motion.y = At(point).y;
        Push(e);
    }
    void Button(qel::engine::Vector2 point, bool down) const
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // The event names its window, as a real one does.
        e.button.windowID = SDL_GetWindowID(window.Handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = At(point).x;
        e.button.y = At(point).y;
        Push(e);
    }
    void Close() const
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window.Handle());
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        Push(e);
    }
};

// Plays an input script's clicks and drags through the window's mouse: what the script does in
// frame N is pushed after frame N - 1, so the window's input plays it in the same frames.
class MouseLearner {
public:
    // One JSON object per line, as in the input script; blank lines are skipped, and an action
    // other than a click or a drag raises an error here, before any run starts.
    explicit MouseLearner(const fs::path& script)
    {
        std::ifstream in(script);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                Add(Json::parse(line));
    }

    // Called by the hook once for each finished frame. Steps stay in the map after they have run,
    // so calling it twice for one frame would push its events twice.
    void AfterFrame(std::int64_t frame, PlayerWindow& window)
    {
        const auto due = steps_.find(frame);
        if (due == steps_.end())
            return;
        for (auto& step : due->second)
            step(Mouse{window});
    }

private:
    using Step = std::function<void(const Mouse&)>;

    // A path wins over coordinates. It is looked up when the step runs and not when the script is
    // read, because the objects exist only in the running scene and may have moved by then.
    static qel::engine::Vector2 Where(const Json& action, const char* path, const char* x, const char* y)
    {
        if (action.contains(path))
            return CentreOf(action[path].get<std::string>());
        return {action[x].get<float>(), action[y].get<float>()};
    }

    void Add(const Json& action)
    {
        if (!action.contains("action"))
            return; // a check line is the test run's, not the learner's hand
        // Events pushed after frame N - 1 are read by frame N, so a click scripted for frame 40 is
        // filed under 39.
        const std::int64_t frame = action["frame"].get<std::int64_t>() - 1;
        if (action["action"] == "click") {
            // The action is captured by value, because the parsed line is gone by the time the
            // step runs.
            steps_[frame].push_back([action](const Mouse& mouse) {
                const auto point = Where(action, "path", "x", "y");
                // The pointer is moved first, so that the press lands where the pointer already
                // is. All three events go into the queue together and in this order.
                mouse.Move(point);
                mouse.Button(point, true);
                mouse.Button(point, false);
            });
            return;
        }
        if (action["action"] != "drag")
            throw std::runtime_error("the mouse learner plays clicks and drags, not " + action.dump());
        const int frames = action.value("frames", 10);
        // The drag's steps run in different frames but need the same two end points. The first
        // step fills the shared pair, and the later ones read it, so an object that moves with the
        // drag doesn't shift the target.
        auto ends = std::make_shared<std::pair<qel::engine::Vector2, qel::engine::Vector2>>();
        steps_[frame].push_back([action, ends](const Mouse& mouse) {
            *ends = {Where(action, "path", "x", "y"), Where(action, "to", "to_x", "to_y")};
            mouse.Move(ends->first);
            mouse.Button(ends->first, true);
        });
        // A drag scripted for frame 100 over 10 frames is pressed after frame 99, moved after 100
        // to 109 and released after 110, so it plays in frames 100, 101 to 110 and 111.
        for (int k = 1; k <= frames; ++k)
            steps_[frame + k].push_back([ends, k, frames](const Mouse& mouse) {
                // Each move is a straight share of the way: from x = 100 to x = 200 in 10 frames,
                // k = 1 gives 110 and k = 10 lands exactly on 200.
                mouse.Move(ends->first + (ends->second - ends->first) * (static_cast<float>(k) / static_cast<float>(frames)));
            });
        steps_[frame + frames + 1].push_back([ends](const Mouse& mouse) { mouse.Button(ends->second, false); });
    }

    // Keyed by the frame after which the steps are pushed. Within one frame they keep the order in
    // which the script's lines added them.
    std::map<std::int64_t, std::vector<Step>> steps_;
};

// The window's picture as a PNG file.
void WritePng(const PlayerWindow::Picture& picture, const fs::path& file)
{
    // Cairo uses the pixels in place without copying them, so picture has to outlive the surface.
    // The const is cast away only to suit the signature, as writing the PNG just reads them. Rows
    // are packed, hence the stride of 4 bytes per pixel.
    auto* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.pixels.data())), CAIRO_FORMAT_ARGB32,
        picture.width, picture.height, picture.width * 4);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
}

// Two PNG files' pixels are the same (their encoders' bytes aside).
::testing::AssertionResult SamePixels(const fs::path& a, const fs::path& b)
{
    auto* first = cairo_image_surface_create_from_png(a.c_str());
    auto* second = cairo_image_surface_create_from_png(b.c_str());
    auto result = ::testing::AssertionSuccess();
    // Cairo returns an error surface and not null when a file can't be read, so the status has to
    // be asked for before sizes or pixels are used.
    if (cairo_surface_status(first) != CAIRO_STATUS_SUCCESS || cairo_surface_status(second) != CAIRO_STATUS_SUCCESS) {
        result = ::testing::AssertionFailure() << "cannot read " << a << " or " << b;
    } else if (cairo_image_surface_get_width(first) != cairo_image_surface_get_width(second) ||
               cairo_image_surface_get_height(first) != cairo_image_surface_get_height(second)) {
        result = ::testing::AssertionFailure() << "sizes differ";
    } else {
        const int width = cairo_image_surface_get_width(first);
        int differing = 0;
        for (int y = 0; y < cairo_image_surface_get_height(first); ++y) {
            // Rows are found by the stride in bytes, because cairo may pad a row beyond its width.
            const auto* p = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(first) +
                                                                   y * cairo_image_surface_get_stride(first));
            const auto* q = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(second) +
                                                                   y * cairo_image_surface_get_stride(second));
            // The alpha byte is set to full on both sides, so only colour counts: 0x00102030 and
            // 0xff102030 are the same pixel here.
            for (int x = 0; x < width; ++x)
                differing += (p[x] | 0xff000000u) != (q[x] | 0xff000000u);
        }
        if (differing)
            result = ::testing::AssertionFailure() << differing << " pixels differ";
    }
    // Each outcome above only sets result, so both surfaces are released on one common path.
    cairo_surface_destroy(first);
    cairo_surface_destroy(second);
    return result;
}

// The score record the development start logs on "SendScoreData"; null when there is none.
Json ScoreRecord(const fs::path& log)
{
    const std::string marker = "so the score record is not sent: ";
    const std::string text = ReadText(log);
    const auto at = text.find(marker);
    // Covers a log that does not exist too, since it reads as empty text.
    if (at == std::string::npos)
        return nullptr;
    const auto start = at + marker.size();
    // The record runs to the end of its line. On a last line without a newline, find gives npos
    // and substr stops at the end of the text.
    return Json::parse(text.substr(start, text.find('\n', start) - start));
}

// All tests share one virtual display, started once for the suite, while each has its own folder.
// A windowed run happens in a forked child, so what its hook learns comes back through files in
// that folder, never through captured variables.
class WindowPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            display_ = std::make_unique<qel::window::test::XvfbDisplay>(Width, Height);
        } catch (const std::exception& e) {
            // The reason is kept and not raised here, so that SetUp can report it for each test.
            noDisplay_ = e.what();
        }
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test's body from running, so no test goes on without
        // a display.
        if (!display_)
            GTEST_FAIL() << "no display for the window: " << noDisplay_;
        dir_ = fs::temp_directory_path() /
               ("qel-window-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, so that no old file
        // passes for a new result.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // A failed test keeps its folder, with the logs, pictures and recordings needed to look
        // into it.
        if (!HasFailure())
            fs::remove_all(dir_);
    }

    // Every run gets its own data folder under its name, so the logs and trees of two runs can be
    // compared side by side.
    qel::PlayerOptions Options(const std::string& name) const
    {
        qel::PlayerOptions o;
        o.builtinDir = fs::path(QEL_BINARY_DIR) / "bin/builtin";
        o.dataDir = dir_ / name / "data";
        o.window = true;
        return o;
    }

    // The player's run with its window, in a child process: standard output and error go to
    // files in <name>/.
    Result RunWindowed(const std::string& name, const qel::PlayerOptions& o, const PlayerRun::FrameHook& hook)
    {
        // The child sends its output to files in this folder, and freopen doesn't create folders.
        fs::create_directories(dir_ / name);
        // Text still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            // Stays 1 when the output can't be redirected or the run raises an error; the parent
            // reads that as a failed run.
            int status = 1;
            if (std::freopen((dir_ / name / "out.txt").c_str(), "w", stdout) &&
                std::freopen((dir_ / name / "err.txt").c_str(), "w", stderr)) {
                try {
                    status = PlayerRun::Play(o, std::nullopt, "qel-player", hook);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "the run failed: %s\n", e.what());
                }
            }
            // _exit skips the flushing of stdio, so it is done by hand. It also skips exit
            // handlers and destructors, which belong to the parent's test run.
            std::fflush(nullptr);
            ::_exit(status);
        }
        Result result;
        // The steady clock is used because a change of the system's time must not shorten or
        // stretch the limit.
        const auto deadline = std::chrono::steady_clock::now() + RunLimit;
        int raw = 0;
        // WNOHANG returns 0 while the child is running, which lets the loop check the deadline
        // between its short sleeps.
        while (::waitpid(child, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &raw, 0);
                // The child has been killed and waited for by now, so no zombie remains; the
                // result keeps its status of -1.
                ADD_FAILURE() << name << ": the windowed run did not end within 180 s";
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = ReadText(dir_ / name / "out.txt");
        // Puts the child's error output into the report, since otherwise it would only be in the
        // file.
        if (result.status == 1)
            ADD_FAILURE() << ReadText(dir_ / name / "err.txt");
        return result;
    }

    // The real qel-player, headless, on the sample with these arguments (after the command prefix).
    Result RunHeadless(const std::string& name, const std::string& args, const std::string& prefix = "")
    {
        fs::create_directories(dir_ / name / "data");
        // Run through the shell, which does the redirections and lets prefix put a command such as
        // env in front of the player.
        const std::string command = prefix + QEL_PLAYER + " --fixed-step --builtin-dir " +
                                    (fs::path(QEL_BINARY_DIR) / "bin/builtin").string() + " --data-dir " +
                                    (dir_ / name / "data").string() + " " + args + " >" + (dir_ / name / "out.txt").string() +
                                    " 2>" + (dir_ / name / "err.txt").string();
        // system returns a wait status and not the exit code, so it is unpacked in the same way as
        // in RunWindowed.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir_ / name / "out.txt")};
    }

    static inline std::unique_ptr<qel::window::test::XvfbDisplay> display_;
    // Filled only when the display failed to start; display_ is null then.
    static inline std::string noDisplay_;
    fs::path dir_;
};

TEST_F(WindowPlay, TheWindowShowsTheSnapshotAndItsClicksPlayAsTheScriptedOnes)
{
    // The learner's first two clicks: Start, then the language switch, whose texts show at frame 50.
    const fs::path clicks = dir_ / "clicks.jsonl";
    // The temporary stream closes at the end of the statement, so the file is complete when
    // MouseLearner reads it below.
    std::ofstream(clicks) << "{\"frame\": 40, \"action\": \"click\", \"path\": \"Canvas/FixedLayer/MainPanel/Start\"}\n"
                             "{\"frame\": 44, \"action\": \"click\", \"path\": \"Canvas/FixedLayer/MainPanel/Language\"}\n";
    auto o = Options("window");
    // Step, seed and frame count match the headless run's arguments further down; with any of them
    // different, the two trees could not be expected to agree.
    o.fixedStep = true;
    o.seed = 7;
    o.frames = 50;
    o.dumpTreeFrame = 50;
    o.snapshotDir = dir_ / "window/shots";
    o.snapshotFrames = {45};
    MouseLearner learner(clicks);
    const Result windowed = RunWindowed("window", o, [&](qel::engine::Runtime& runtime, PlayerWindow* window) {
        const std::int64_t frame = runtime.Now().frame;
        // The window exists only in the child, so its state is written to a file for the parent to
        // check.
        if (frame == 1) {
            const Uint32 flags = SDL_GetWindowFlags(window->Handle());
            std::ofstream(dir_ / "window/opened.json")
                << Json{{"shown", (flags & SDL_WINDOW_SHOWN) != 0}, {"width", window->Size().x}, {"height", window->Size().y}};
        }
        // Read in the same frame as the player's own snapshot, and after the second click in frame
        // 44, so the two pictures must show the same moment.
        if (frame == 45)
            WritePng(window->ReadPixels(), dir_ / "window/window-45.png");
        learner.AfterFrame(frame, *window);
    });
    // An assertion and not an expectation, because the files read next are only there after a run
    // that got this far.
    ASSERT_EQ(windowed.status, qel::StoppedBeforeTheEnd);
    EXPECT_EQ(Json::parse(ReadText(dir_ / "window/opened.json")), (Json{{"shown", true}, {"width", Width}, {"height", Height}}));
    EXPECT_TRUE(SamePixels(dir_ / "window/window-45.png", dir_ / "window/shots/frame-45.png"));

    const Result scripted =
        RunHeadless("scripted", "--seed 7 --frames 50 --dump-tree 50 --input " + clicks.string());
    ASSERT_EQ(scripted.status, qel::StoppedBeforeTheEnd);
    const Json tree = Json::parse(ReadText(dir_ / "window/data/tree-50.json"));
    // Compares the whole dumped tree, so any object or value that the mouse left different from
    // the script is caught.
    EXPECT_EQ(tree, Json::parse(ReadText(dir_ / "scripted/data/tree-50.json")));
    // The clicks did reach the panel: Start noted the start, the switch put the title in English.
    EXPECT_NE(ReadText(dir_ / "window/data/output_log.txt").find("sample: started"), std::string::npos);
    EXPECT_NE(tree.dump().find("\"text\":\"Intravenous infusion\""), std::string::npos);
}

TEST_F(WindowPlay, ASessionPlayedWithTheMouseAndRecordedPlaysBackHeadlessToTheSameEnd)
{
    // The real-time clock, so that the frames' steps are the machine's own.
    auto o = Options("window");
    // An upper limit only: the status of 0 expected below means that the session ended by itself
    // before it.
    o.frames = 1200;
    o.recordFile = dir_ / "played.jsonl";
    MouseLearner learner(fs::path(QEL_SOURCE_DIR) / "samples/learner.jsonl");
    const Result windowed = RunWindowed("window", o, [&](qel::engine::Runtime& runtime, PlayerWindow* window) {
        learner.AfterFrame(runtime.Now().frame, *window);
        // When the quit is requested, the picture and the frame's number are saved; the number
        // tells the headless run which frame to take its snapshot at.
        if (runtime.QuitRequested()) {
            WritePng(window->ReadPixels(), dir_ / "window/last.png");
            std::ofstream(dir_ / "window/last.json")
                << Json{{"frame", runtime.Now().frame}, {"title", SDL_GetWindowTitle(window->Handle())}};
        }
    });
    ASSERT_EQ(windowed.status, 0) << ReadText(dir_ / "window/err.txt");
    // Compared in full, so nothing but the end message may reach standard output.
    EXPECT_EQ(windowed.out, "{\"type\":1,\"id\":\"\",\"data\":null}\n");
    const Json end = Json::parse(ReadText(dir_ / "window/last.json"));
    const std::int64_t last = end["frame"].get<std::int64_t>();
    // The frame rate depends on the machine, so any whole number above zero is accepted.
    EXPECT_TRUE(std::regex_match(end["title"].get<std::string>(), std::regex("qel-player — MT0001 — [1-9][0-9]* fps")))
        << end["title"];

    // No seed is passed, because the recording supplies it along with the clock.
    const Result played = RunHeadless(
        "played", "--input " + o.recordFile.string() + " --snapshot " + (dir_ / "played/shots").string() +
                      " --snapshot-at " + std::to_string(last));
    EXPECT_EQ(played.status, windowed.status);
    EXPECT_EQ(played.out, windowed.out);
    EXPECT_TRUE(SamePixels(dir_ / "window/last.png", dir_ / "played/shots" / ("frame-" + std::to_string(last) + ".png")));
    const Json score = ScoreRecord(dir_ / "window/data/output_log.txt");
    ASSERT_FALSE(score.is_null()) << "the learner's session sent no score";
    // Step times and all: the sample stamps them with os.time, which reads the replayed wall clock.
    EXPECT_EQ(ScoreRecord(dir_ / "played/data/output_log.txt"), score);
    EXPECT_EQ(score["score"], 20);
    // The window's run took its seed from the clock; the recording carries it, and the playback uses it.
    std::smatch seed;
    // The match refers into this string, so the log has to stay in a named variable for as long as
    // seed is used.
    const std::string windowLog = ReadText(dir_ / "window/data/output_log.txt");
    ASSERT_TRUE(std::regex_search(windowLog, seed, std::regex("Random seed ([0-9]+) \\(from the clock")));
    std::ifstream recording(o.recordFile);
    std::string first;
    std::getline(recording, first);
    // Read as 64-bit unsigned on both sides, so that a large seed isn't cut short.
    EXPECT_EQ(Json::parse(first)["seed"].get<std::uint64_t>(), std::stoull(seed[1].str()));
    EXPECT_EQ(ReadText(dir_ / "played/err.txt").find("from the clock"), std::string::npos);
}

TEST_F(WindowPlay, ClosingTheWindowIsAForcedEndThatTheRecordingReplays)
{
    auto o = Options("window");
    o.frames = 600;
    o.recordFile = dir_ / "closed.jsonl";
    const Result windowed = RunWindowed("window", o, [&](qel::engine::Runtime& runtime, PlayerWindow* window) {
        // Pushed after frame 60, so the player sees the close in frame 61, the number the
        // recording is checked for below.
        if (runtime.Now().frame == 60)
            Mouse{*window}.Close();
        if (runtime.QuitRequested()) {
            // Written as 1 or 0: by the time the quit is requested, the window must already be
            // hidden.
            std::ofstream(dir_ / "window/hidden.txt") << ((SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_HIDDEN) != 0);
        }
    });
    ASSERT_EQ(windowed.status, 3) << ReadText(dir_ / "window/err.txt");
    // Type 0 marks the forced end, where the session played to its end gives type 1.
    EXPECT_EQ(windowed.out, "{\"type\":0,\"id\":\"\",\"data\":null}\n");
    EXPECT_EQ(ReadText(dir_ / "window/hidden.txt"), "1");
    EXPECT_NE(ReadText(o.recordFile).find("{\"frame\":61,\"action\":\"close\"}"), std::string::npos);

    const Result played = RunHeadless("played", "--input " + o.recordFile.string());
    EXPECT_EQ(played.status, 3);
    EXPECT_EQ(played.out, windowed.out);
}

TEST_F(WindowPlay, AWindowWithoutADisplayStopsThePlayerNamingIt)
{
    // env drops the variables by which SDL would pick a display or a driver, whatever the test
    // process has set, so the window has nothing to open on.
    const Result refused = RunHeadless("nodisplay", "--frames 1 --window", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(refused.status, 1);
    const std::string err = ReadText(dir_ / "nodisplay/err.txt");
    EXPECT_NE(err.find("the window: cannot start SDL's video (no display? DISPLAY names it)"), std::string::npos) << err;
}

} // namespace
