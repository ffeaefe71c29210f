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
    std::optional<std::uint64_t> seed;
    // Pictures of the canvases: the folder, the frames after which one is taken, and one more at
    // the end of a failed run.
    std::filesystem::path snapshotDir;
    std::set<std::int64_t> snapshotFrames;
    bool snapshotOnFail = false;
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
