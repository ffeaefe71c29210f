// qel-player: runs a training session. See docs/cli.md for the options and the exit status.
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
#include "engine/BuiltinAssets.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Screen.h"
#include "launch/Init.h"
#include "launch/ReceiveMessage.h"
#include "launch/StartParam.h"
#include "records/CommandLineHttpController.h"
#include "records/SessionHandOff.h"
#include "scoring/XapiReport.h"
#include "render/SnapshotWriter.h"
#include "session/PlayerTypes.h"
#include "session/SessionState.h"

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

int Play(const qel::PlayerOptions& o, const std::optional<std::string>& message, const char* argv0)
{
    Log::OpenFile(o.dataDir / "output_log.txt");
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
    if (!o.inputFile.empty() || o.touch)
        Input::Install(runtime, o.inputFile.empty() ? nullptr : InputScript::Load(o.inputFile), o.touch);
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
    const int status = runtime.Run(o.frames);
    if (snapshots)
        snapshots->Finish(status);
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
