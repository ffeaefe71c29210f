// The running engine: the frame loop, the clocks, the scenes and the lifecycle of every scene
// object. One runtime is current at a time (the player's, or a test's); the static facades
// (Time, Application, Object::Destroy, GameObject::Create) reach it through Current().
//
// One frame, in this order:
//   1. the clocks advance;
//   2. work posted to the main thread runs (completions from worker threads), then the frame
//      systems (input sampling, UI event delivery: AddFrameSystem);
//   3. Start for components enabled since the last frame;
//   4. Update;
//   5. routines whose wait is over resume (a wait begun in this frame, in any phase, is over in
//      the next frame at the earliest);
//   6. posted work runs again (task continuations);
//   7. LateUpdate;
//   8. destruction requested with Destroy, then queued scene loads, then memory of destroyed
//      objects is freed;
//   9. with the real-time clock, sleep until the next frame is due.
// Hooks see a snapshot of the update lists: a component enabled during Update gets its Start and
// first Update in the next frame. An exception from a hook is logged and the frame goes on.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/RandomSource.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Task.h"

namespace qel::engine {

class RoutineScheduler;

enum class ClockMode {
    RealTime,  // frames paced at the target frame rate
    FixedStep, // each frame advances game time by one frame period, without sleeping
};

struct RuntimeOptions {
    ClockMode clock = ClockMode::RealTime;
    int targetFrameRate = 60;
    std::filesystem::path dataDir;
    std::filesystem::path builtinDir;
    // The random source's seed; none: from the clock, logged so that the run can be replayed.
    std::optional<std::uint64_t> seed;
    // Recorded clocks by frame number: those frames advance by the recorded steps, and the real
    // time reads as recorded, whatever the clock mode (pacing still follows it).
    std::map<std::int64_t, ClockStep> replayedClock;
    // Milliseconds since the epoch at real time 0, for a run that is recorded or replayed: the
    // real time and the wall clock then read the frame's value (the wall clock this plus the
    // frame's real time), so that a replay reads what the recorded run did. None: both read the
    // machine's clocks when asked.
    std::optional<std::int64_t> wallClockAtStart;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime; throws std::logic_error when there is none.
    static Runtime& Current();
    static bool HasCurrent();

    void Frame();
    // Runs frames until Quit, or until maxFrames frames have run. Returns the exit code.
    int Run(std::optional<std::int64_t> maxFrames = std::nullopt);
    void Quit(int exitCode) { quitRequested_ = true, exitCode_ = exitCode; }
    bool QuitRequested() const { return quitRequested_; }
    int ExitCode() const { return exitCode_; }

    // A system run every frame in phase 2, before Start and Update: lower order first, equal
    // orders in the order added. An exception from it is logged and the frame goes on.
    std::uint64_t AddFrameSystem(int order, std::function<void()> system);
    void RemoveFrameSystem(std::uint64_t id);

    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return *routines_; }
    RandomSource& Random() { return random_; }
    const RuntimeOptions& Options() const { return options_; }
    // The persisted settings, "<data-dir>/settings.json", opened on first use; throws when the
    // run has no data folder.
    SettingsStore& Settings();

    // Clocks, as the frame in progress sees them.
    const FrameTime& Now() const { return now_; }
    double DeltaTime() const { return deltaTime_ * timeScale_; }
    double UnscaledDeltaTime() const { return deltaTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    double RealtimeSinceStartup() const;
    // Milliseconds since the epoch (UTC), as DateTime.Now and the scripts' os.time read them.
    std::int64_t WallClockMilliseconds() const;
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale);
    int TargetFrameRate() const { return options_.targetFrameRate; }
    void SetTargetFrameRate(int fps) { options_.targetFrameRate = fps; }

    // Lifecycle, used by GameObject, Component and the loaders.
    void OnAttached(Component& component);
    void OnEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object);
    void Destroy(Object& object);
    void DestroyImmediate(Object& object);
    // Puts a detached tree into the world: under parent, or as a root of scene. Its hooks run
    // (if it is active) before this returns.
    GameObject& Place(std::unique_ptr<GameObject> tree, GameObject* parent, Scene* scene);

private:
    struct FrameSystem {
        int order;
        std::uint64_t id;
        std::function<void()> run;
    };

    void RunFrameSystems();
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, void (Component::*hook)(), const char* hookName);
    void EndOfFrame();
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void Enable(Component& component);
    void Disable(Component& component);
    void Unlist(Component& component);
    void CallOnDestroy(GameObject& object);
    void Bury(GameObject& object);
    void MarkTreeDestroyed(GameObject& object);
    static void Compact(std::vector<Component*>& list, int Component::*slot);
    double FramePeriod() const;
    // Seconds of the steady clock since the runtime was made.
    double Elapsed() const;
    // Sets deltaTime_ and now_.realTime for the frame that starts.
    void AdvanceClocks();

    RuntimeOptions options_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    RandomSource random_;
    std::unique_ptr<SettingsStore> settings_;
    Runtime* previous_ = nullptr;

    std::vector<FrameSystem> frameSystems_;
    std::uint64_t nextFrameSystemId_ = 1;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool listsHaveGaps_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;

    FrameTime now_{};
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double timeScale_ = 1;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::time_point nextFrameAt_;
    // The frame in progress runs on a replayed clock step.
    bool replaying_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

// Completes after the given game seconds, on the current runtime's routines.
Task<void> Delay(double seconds);

} // namespace qel::engine
