// qel-player: runs a training session. See docs/cli.md for the options and the exit status.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/PlayerOptions.h"
#include "app/ProgressPrinter.h"
#include "app/RunProfile.h"
#include "engine/BuiltinAssets.h"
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

using namespace qel::engine;

namespace {

// The launch message of --message: the file's text, or standard input for "-".
std::string ReadLaunchMessage(const std::string& source)
{
    if (source == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw CLI::ValidationError("--message", "cannot read the launch message file " + source);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The host's call on the receiving component, once the receiving scene is up.
Routine DeliverLaunchMessage(std::string message)
{
    co_await NextFrame();
    auto* receiver = Runtime::Current().Scenes().FindObjectOfType<qel::ReceiveMessage>();
    if (!receiver)
        throw std::runtime_error("the receiving scene has no ReceiveMessage component to take the launch message");
    receiver->onReceiveMessage(std::move(message));
}

qel::StartParam::Settings DevelopmentOverrides(const qel::PlayerOptions& o)
{
    qel::StartParam::Settings settings;
    settings.Branch = o.branch;
    if (o.playMode)
        settings.PlayMode = *o.playMode;
    if (!o.packagePath.empty())
        settings.PackagePath = o.packagePath;
    return settings;
}

// Runs frames until the session ends, or --frames or --timeout runs out; whether it ended.
// With a profile, each frame is timed.
bool RunFrames(Runtime& runtime, const qel::PlayerOptions& o, qel::RunProfile* profile)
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
    }
    if (!runtime.QuitRequested())
        Log::Warning("Stopped after {} frames, before the session ended", n);
    return runtime.QuitRequested();
}

// A run whose checks or errors are looked at: its input script holds checks, or a report is asked for.
bool IsTestRun(const qel::PlayerOptions& o, const qel::testing::ContentTest& test)
{
    return test.HasChecks() || !o.reportFile.empty() || !o.junitFile.empty();
}

int Play(const qel::PlayerOptions& o, const std::optional<std::string>& message, const char* argv0)
{
    Log::OpenFile(o.dataDir / "output_log.txt");
    std::optional<qel::RunProfile> profile;
    if (!o.profileFile.empty())
        profile.emplace();
    // Outlives the runtime, whose frames and record output reach it.
    qel::testing::ContentTest test(o.inputFile, o.failFast, qel::TestRunFailed);
    Runtime runtime({
        .clock = o.fixedStep ? ClockMode::FixedStep : ClockMode::RealTime,
        .targetFrameRate = 60,
        .dataDir = o.dataDir,
        .builtinDir = o.builtinDir,
        .seed = o.seed,
    });
    qel::SessionState::Reset();
    auto& types = TypeRegistry::Default();
    qel::RegisterPlayerTypes(types);
    qel::ListPlayerScriptClasses();
    Screen::SetSize(o.screenWidth, o.screenHeight);
    if (!o.inputFile.empty() || o.touch) {
        std::unique_ptr<InputScript> script;
        if (!o.inputFile.empty()) {
            script = InputScript::Load(o.inputFile, test.LineReader());
            test.LeadActionsOf(*script); // held by the runtime's input, which sees every frame of the run
        }
        Input::Install(runtime, std::move(script), o.touch);
    }
    const auto treeFile = o.dataDir / ("tree-" + std::to_string(o.dumpTreeFrame.value_or(0)) + ".json");
    if (o.dumpTreeFrame) {
        std::filesystem::remove(treeFile);
        qel::testing::TreeDump::Schedule(runtime, *o.dumpTreeFrame, treeFile);
    }
    const bool testRun = IsTestRun(o, test);
    if (testRun)
        test.Install(runtime);
    qel::SessionEnd::output = [&test, write = qel::SessionEnd::output](std::string_view line) {
        test.OnSessionEnd(line);
        write(line);
    };
    runtime.Scenes().SetSceneSource(BuiltinSceneSource(o.builtinDir));
    qel::SessionHandOff::ConnectPlayer();
    qel::Init::ContentSource = o.contentDir;
    qel::XapiReport::OutFile = o.xapiOut;
    qel::ProgressPrinter progress(stderr);
    qel::Init::OnProgressShown = [&progress](float value) { progress.Show(value); };
    qel::StartParam::Overrides = DevelopmentOverrides(o);
    if (message) {
        runtime.Scenes().LoadSceneNow("ReceiveMessage");
        runtime.Routines().Start(nullptr, "DeliverLaunchMessage", DeliverLaunchMessage(*message));
    } else {
        // The command-line launch and the development start have no receiving step; the
        // command-line launch runs the main scene with its variant of the session controller.
        if (!o.url.empty()) {
            types.RegisterAs<qel::CommandLineHttpController>(qel::HttpController::TypeName);
            qel::CommandLineHttpController::processArguments = {argv0, o.url};
        }
        runtime.Scenes().LoadSceneNow("Start");
    }
    std::optional<qel::render::SnapshotWriter> snapshots;
    if (!o.snapshotDir.empty())
        snapshots.emplace(runtime, qel::render::SnapshotWriter::Options{o.snapshotDir, o.snapshotFrames, o.snapshotOnFail});
    int status = RunFrames(runtime, o, profile ? &*profile : nullptr) ? runtime.ExitCode() : qel::StoppedBeforeTheEnd;
    if (o.dumpTreeFrame && !std::filesystem::exists(treeFile))
        Log::Warning("--dump-tree {}: no object tree written, the run ended at frame {}", *o.dumpTreeFrame,
                     Time::get_frameCount());
    if (testRun) {
        test.Finish(Time::get_frameCount(), Time::get_time());
        if (!o.reportFile.empty())
            qel::testing::TestReport::WriteJson(test, o.reportFile);
        if (!o.junitFile.empty())
            qel::testing::TestReport::WriteJUnit(test, o.junitFile);
        // A failure outranks a pass and a stop at the limit; the other ends keep their own status.
        if (test.Failed() && (status == qel::SessionEnd::NormalEnd || status == qel::StoppedBeforeTheEnd))
            status = qel::TestRunFailed;
    }
    if (snapshots)
        snapshots->Finish(status);
    if (profile)
        profile->Write(o.profileFile);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGXFSZ, SIG_IGN); // past a file-size limit a write fails with EFBIG instead of killing the player
    qel::PlayerOptions options;
    CLI::App app{"qel-player: runs a medical-training session handed over by a host"};
    qel::AddPlayerOptions(app, options);
    std::optional<std::string> message;
    try {
        app.parse(argc, argv);
        if (!options.message.empty())
            message = ReadLaunchMessage(options.message);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e);
        std::cerr << qel::MaskedArguments(e.what(), argc, argv) << "\nRun with --help for more information.\n";
        return 2;
    }
    try {
        qel::ResolveDefaults(options, argv[0]);
        return Play(options, message, argv[0]);
    } catch (const std::exception& e) {
        Log::Error("qel-player: {}", e.what());
        return 1;
    }
}
