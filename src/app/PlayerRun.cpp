#include "app/PlayerRun.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>

#include "app/ForcedEndOnClose.h"
#include "app/ProgressPrinter.h"
#include "app/RunProfile.h"
#include "engine/BuiltinAssets.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Screen.h"
#include "launch/Init.h"
#include "launch/ReceiveMessage.h"
#include "launch/SessionEnd.h"
#include "launch/StartParam.h"
#include "records/CommandLineHttpController.h"
#include "records/SessionHandOff.h"
#include "scoring/XapiReport.h"
#include "render/SnapshotWriter.h"
#include "session/PlayerTypes.h"
#include "session/SessionState.h"
#include "testing/ContentTest.h"
#include "testing/TestReport.h"
#include "testing/TreeDump.h"
#include "window/InputRecorder.h"
#include "window/PlayerWindow.h"
#include "window/WindowInput.h"

namespace qel {

using namespace qel::engine;

namespace {

// The host's call on the receiving component, once the receiving scene is up.
Routine DeliverLaunchMessage(std::string message)
{
    co_await NextFrame();
    auto* receiver = Runtime::Current().Scenes().FindObjectOfType<ReceiveMessage>();
    if (!receiver)
        throw std::runtime_error("the receiving scene has no ReceiveMessage component to take the launch message");
    receiver->onReceiveMessage(std::move(message));
}

StartParam::Settings DevelopmentOverrides(const PlayerOptions& o)
{
    StartParam::Settings settings;
    settings.Branch = o.branch;
    if (o.playMode)
        settings.PlayMode = *o.playMode;
    if (!o.packagePath.empty())
        settings.PackagePath = o.packagePath;
    return settings;
}

// Runs frames until the session ends, or --frames or --timeout runs out; whether it ended.
// With a profile, each frame is timed.
bool RunFrames(Runtime& runtime, const PlayerOptions& o, RunProfile* profile, const std::function<void()>& afterFrame)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = o.timeout ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(*o.timeout))
                                    : Clock::time_point::max();
    std::int64_t n = 0;
    for (; !runtime.QuitRequested() && (!o.frames || n < *o.frames); ++n) {
        if (Clock::now() >= deadline) {
            Log::Warning("Stopped at the time-out of {} s after {} frames, before the session ended", *o.timeout, n);
            return false;
        }
        if (profile)
            profile->TimeFrame([&runtime] { runtime.Frame(); });
        else
            runtime.Frame();
        afterFrame();
    }
    if (!runtime.QuitRequested())
        Log::Warning("Stopped after {} frames, before the session ended", n);
    return runtime.QuitRequested();
}

// The seed of the run: --seed, else the input script's seed line, else none (from the clock).
std::optional<std::uint64_t> SeedOf(const PlayerOptions& o, const InputScript* script)
{
    if (!script || !script->Seed())
        return o.seed;
    if (o.seed && *o.seed != *script->Seed())
        Log::Warning("--seed {} replaces the seed {} of the input script '{}' line {}", *o.seed, *script->Seed(),
                     o.inputFile, script->SeedLine());
    return o.seed ? o.seed : script->Seed();
}

// The wall clock at real time 0 of a replayed run (its recording's), or of a recorded one (now).
std::optional<std::int64_t> WallClockAtStart(const PlayerOptions& o, const InputScript* script)
{
    if (script && script->WallClock())
        return script->WallClock();
    if (o.recordFile.empty())
        return std::nullopt;
    return DateTime::MachineUtcMilliseconds();
}

// The run's input: the script, the window's events around it, the recording around both.
std::unique_ptr<InputSource> InputOf(const PlayerOptions& o, std::unique_ptr<InputScript> script,
                                     window::PlayerWindow* shown, Runtime& runtime)
{
    std::unique_ptr<InputSource> source = std::move(script);
    if (shown)
        source = std::make_unique<window::WindowInput>(*shown, std::move(source));
    if (!o.recordFile.empty())
        source = std::make_unique<window::InputRecorder>(std::move(source), o.recordFile, runtime.Random().Seed(),
                                                          runtime.Options().wallClockAtStart);
    return source;
}

// A run whose checks or errors are looked at: its input script holds checks, or a report is asked for.
bool IsTestRun(const PlayerOptions& o, const testing::ContentTest& test)
{
    return test.HasChecks() || !o.reportFile.empty() || !o.junitFile.empty();
}

} // namespace

int PlayerRun::Play(const PlayerOptions& o, const std::optional<std::string>& message, const char* argv0,
                    const FrameHook& afterFrame)
{
    Log::OpenFile(o.dataDir / "output_log.txt");
    std::optional<RunProfile> profile;
    if (!o.profileFile.empty())
        profile.emplace();
    // Outlives the runtime, whose frames and record output reach it.
    testing::ContentTest test(o.inputFile, o.failFast, TestRunFailed);
    auto script = o.inputFile.empty() ? nullptr : InputScript::Load(o.inputFile, test.LineReader());
    if (script)
        test.LeadActionsOf(*script); // held by the runtime's input, which sees every frame of the run
    // Outlives the runtime, whose input reads its events.
    std::optional<window::PlayerWindow> shown;
    if (o.window)
        shown.emplace(o.screenWidth, o.screenHeight);
    Runtime runtime({
        .clock = o.fixedStep ? ClockMode::FixedStep : ClockMode::RealTime,
        .targetFrameRate = 60,
        .dataDir = o.dataDir,
        .builtinDir = o.builtinDir,
        .seed = SeedOf(o, script.get()),
        .replayedClock = script ? script->Clock() : std::map<std::int64_t, ClockStep>{},
        .wallClockAtStart = WallClockAtStart(o, script.get()),
    });
    SessionState::Reset();
    auto& types = TypeRegistry::Default();
    RegisterPlayerTypes(types);
    ListPlayerScriptClasses();
    Screen::SetSize(o.screenWidth, o.screenHeight);
    auto input = InputOf(o, std::move(script), shown ? &*shown : nullptr, runtime);
    if (input || o.touch)
        Input::Install(runtime, std::move(input), o.touch);
    ForcedEndOnClose closeEnds(runtime, [&shown] {
        if (shown)
            shown->Hide();
    });
    const auto treeFile = o.dataDir / ("tree-" + std::to_string(o.dumpTreeFrame.value_or(0)) + ".json");
    if (o.dumpTreeFrame) {
        std::filesystem::remove(treeFile);
        testing::TreeDump::Schedule(runtime, *o.dumpTreeFrame, treeFile);
    }
    const bool testRun = IsTestRun(o, test);
    if (testRun)
        test.Install(runtime);
    SessionEnd::output = [&test, write = SessionEnd::output](std::string_view line) {
        test.OnSessionEnd(line);
        write(line);
    };
    runtime.Scenes().SetSceneSource(BuiltinSceneSource(o.builtinDir));
    SessionHandOff::ConnectPlayer();
    Init::ContentSource = o.contentDir;
    XapiReport::OutFile = o.xapiOut;
    ProgressPrinter progress(stderr);
    Init::OnProgressShown = [&progress](float value) { progress.Show(value); };
    StartParam::Overrides = DevelopmentOverrides(o);
    if (message) {
        runtime.Scenes().LoadSceneNow("ReceiveMessage");
        runtime.Routines().Start(nullptr, "DeliverLaunchMessage", DeliverLaunchMessage(*message));
    } else {
        // The command-line launch and the development start have no receiving step; the
        // command-line launch runs the main scene with its variant of the session controller.
        if (!o.url.empty()) {
            types.RegisterAs<CommandLineHttpController>(HttpController::TypeName);
            CommandLineHttpController::processArguments = {argv0, o.url};
        }
        runtime.Scenes().LoadSceneNow("Start");
    }
    std::optional<render::SnapshotWriter> snapshots;
    if (!o.snapshotDir.empty())
        snapshots.emplace(runtime, render::SnapshotWriter::Options{o.snapshotDir, o.snapshotFrames, o.snapshotOnFail});
    const auto frameDone = [&] {
        if (shown)
            shown->Present(SessionHandOff::BranchName);
        if (afterFrame)
            afterFrame(runtime, shown ? &*shown : nullptr);
    };
    int status = RunFrames(runtime, o, profile ? &*profile : nullptr, frameDone) ? runtime.ExitCode() : StoppedBeforeTheEnd;
    if (o.dumpTreeFrame && !std::filesystem::exists(treeFile))
        Log::Warning("--dump-tree {}: no object tree written, the run ended at frame {}", *o.dumpTreeFrame,
                     Time::get_frameCount());
    if (testRun) {
        test.Finish(Time::get_frameCount(), Time::get_time());
        if (!o.reportFile.empty())
            testing::TestReport::WriteJson(test, o.reportFile);
        if (!o.junitFile.empty())
            testing::TestReport::WriteJUnit(test, o.junitFile);
        // A failure outranks a pass and a stop at the limit; the other ends keep their own status.
        if (test.Failed() && (status == SessionEnd::NormalEnd || status == StoppedBeforeTheEnd))
            status = TestRunFailed;
    }
    if (snapshots)
        snapshots->Finish(status);
    if (profile)
        profile->Write(o.profileFile);
    return status;
}

} // namespace qel
