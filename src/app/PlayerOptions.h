// The player's command line, parsed by CLI11, and the defaults of its folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "content/PlayMode.h"

namespace qel {

// The player's own exit statuses beside those of the session's ends (SessionEnd).
constexpr int StoppedBeforeTheEnd = 8; // --frames or --timeout ran out before the session ended
constexpr int TestRunFailed = 9;        // a check of the input script failed, or an error was logged

struct PlayerOptions {
    std::string url;
    std::string message;
    // Set, even to an empty text (which shows the branch chooser), it replaces the scene's branch.
    std::optional<std::string> branch;
    std::optional<PlayMode> playMode;
    std::string packagePath;
    std::filesystem::path dataDir;
    std::filesystem::path builtinDir;
    std::filesystem::path contentDir;
    std::string inputFile;
    // Where the session's xAPI statements are written instead of a learning record store.
    std::filesystem::path xapiOut;
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool fixedStep = false;
    // The device takes touches (Input.touchSupported).
    bool touch = false;
    std::optional<std::int64_t> frames;
    // Wall-clock seconds the run may take.
    std::optional<double> timeout;
    // A test run: stop at the first failed check; where the reports go.
    bool failFast = false;
    std::filesystem::path reportFile;
    std::filesystem::path junitFile;
    // The frame whose object tree is written to <data-dir>/tree-<frame>.json.
    std::optional<std::int64_t> dumpTreeFrame;
    std::optional<std::uint64_t> seed;
    // Pictures of the canvases: the folder, the frames after which one is taken, and one more at
    // the end of a failed run.
    std::filesystem::path snapshotDir;
    std::set<std::int64_t> snapshotFrames;
    bool snapshotOnFail = false;
    // Where the run's figures (start-up, frame CPU time, peak memory) are written as JSON.
    std::filesystem::path profileFile;
    // Show the canvases in a desktop window and play them with its mouse and keyboard.
    bool window = false;
    // Where the run's input is written as an input script that plays it back.
    std::filesystem::path recordFile;
};

void AddPlayerOptions(CLI::App& app, PlayerOptions& options);
// --snapshot DIR with --snapshot-at N[,M...] and/or --snapshot-on-fail.
void AddSnapshotOptions(CLI::App& app, PlayerOptions& options);
// Fills the folders left empty: the built-in folder beside the executable, the data folder in
// $XDG_DATA_HOME/qel-player (or ~/.local/share/qel-player).
void ResolveDefaults(PlayerOptions& options, const char* argv0);
// A message about the command line with every argument that holds a launch URL's secrets shown
// masked, whole or in part (the parser may quote a piece of an argument).
std::string MaskedArguments(std::string_view message, int argc, const char* const* argv);

} // namespace qel
