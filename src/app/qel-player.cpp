// qel-player: runs a training session. See docs/cli.md for the options and the exit status.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/PlayerOptions.h"
#include "engine/BuiltinAssets.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "engine/media/MediaTypes.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTypes.h"
#include "config/ConfigTypes.h"
#include "content/ContentTypes.h"
#include "launch/LaunchTypes.h"
#include "records/RecordsTypes.h"
#include "script/ScriptTypes.h"
#include "ui/WidgetTypes.h"

using namespace qel::engine;

namespace {

// What this build cannot do yet is refused by name rather than ignored.
std::optional<std::string> Unsupported(const qel::PlayerOptions& o)
{
    if (!o.url.empty())
        return "a launch URL needs the command-line launch, which this build does not have yet";
    if (!o.message.empty())
        return "--message needs the launch receiver, which this build does not have yet";
    if (!o.branch.empty() || !o.playMode.empty() || !o.packagePath.empty())
        return "--branch, --play-mode and --package-path need the development start, which this build does not have yet";
    if (!o.contentDir.empty())
        return "--content-dir needs the asset-delivery service, which this build does not have yet";
    return std::nullopt;
}

int Play(const qel::PlayerOptions& o)
{
    Log::OpenFile(o.dataDir / "output_log.txt");
    Runtime runtime({
        .clock = o.fixedStep ? ClockMode::FixedStep : ClockMode::RealTime,
        .targetFrameRate = 60,
        .dataDir = o.dataDir,
        .builtinDir = o.builtinDir,
    });
    auto& types = TypeRegistry::Default();
    RegisterEngineTypes(types);
    RegisterUiTypes(types);
    RegisterMediaTypes(types);
    qel::RegisterScriptTypes(types);
    qel::RegisterContentTypes(types);
    qel::RegisterConfigTypes(types);
    qel::RegisterLaunchTypes(types);
    qel::RegisterWidgetTypes(types);
    qel::RegisterRecordsTypes(types);
    Screen::SetSize(o.screenWidth, o.screenHeight);
    if (!o.inputFile.empty())
        Input::Install(runtime, InputScript::Load(o.inputFile));
    runtime.Scenes().SetSceneSource(BuiltinSceneSource(o.builtinDir));
    runtime.Scenes().LoadSceneNow("ReceiveMessage");
    return runtime.Run(o.frames);
}

} // namespace

int main(int argc, char** argv)
{
    qel::PlayerOptions options;
    CLI::App app{"qel-player: runs a medical-training session handed over by a host"};
    qel::AddPlayerOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    try {
        qel::ResolveDefaults(options, argv[0]);
        if (auto missing = Unsupported(options)) {
            std::cerr << "qel-player: " << *missing << "\n";
            return 2;
        }
        return Play(options);
    } catch (const std::exception& e) {
        Log::Error("qel-player: {}", e.what());
        return 1;
    }
}
