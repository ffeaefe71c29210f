/*
 * Declares the player's command line on a CLI11 app and turns the options' text into fields of one
 * PlayerOptions. Plain options are bound straight to their fields, while those with a stricter
 * form go through callbacks that throw CLI::ValidationError before anything is stored. The folders
 * left empty are filled in by ResolveDefaults, which therefore has to run after the parse. Masking
 * works apart from this, on a finished message and the raw arguments.
 */
#include "app/PlayerOptions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <boost/describe/enum_from_string.hpp>

#include "launch/LaunchUrl.h"
#include "launch/SecretMask.h"

namespace qel {
namespace {

// The whole text has to be digits: from_chars stops at the first character it cannot use, so "12a"
// leaves end short of the text's end and is refused. A leading space or plus sign is refused too,
// and a number too large for 64 bits comes back as an error.
std::int64_t PositiveWholeNumber(const std::string& option, const std::string& text)
{
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number <= 0)
        throw CLI::ValidationError(option, "expected a positive whole number, not " + text);
    return number;
}

// Unlike PositiveWholeNumber this takes 0 and the full unsigned range. from_chars reads no minus
// sign into an unsigned type, so "-1" is an error and does not wrap round to a huge number.
std::uint64_t WholeNumber(const std::string& option, const std::string& text)
{
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw CLI::ValidationError(option, "expected a whole number from 0 to 18446744073709551615, not " + text);
    return number;
}

// "N[,M...]": frames after which a snapshot is taken.
std::set<std::int64_t> FrameList(const std::string& option, const std::string& text)
{
    // A set, so order and repeats in the text do not matter: "30,10,30" gives 10 and 30.
    std::set<std::int64_t> frames;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For the last piece comma is npos, and the very large count that results makes substr run
        // to the end of the text. An empty piece, as in "10,,20" or after the comma of "10,", is
        // refused by PositiveWholeNumber.
        frames.insert(PositiveWholeNumber(option, text.substr(start, comma - start)));
        if (comma == std::string::npos)
            return frames;
        start = comma + 1;
    }
}
// Beyond eleven days a time-out is no limit a CI means.
constexpr double MaxTimeout = 1e6;

} // namespace

// The options and callbacks keep references into o, so o has to outlive the parse of app.
void AddPlayerOptions(CLI::App& app, PlayerOptions& o)
{
    app.add_option("url", o.url, "Launch URL whose query carries the session parameters");
    app.add_option("--message", o.message, "File holding the host's launch message, or - for standard input");
    app.add_option("--branch", o.branch, "Content branch (case code) of the development start");
    app.add_option_function<std::string>(
           "--play-mode",
           [&o](const std::string& name) {
               PlayMode mode{};
               // The name must match an enumerator exactly, case included; o.playMode keeps its
               // value when it does not.
               if (!boost::describe::enum_from_string(name.c_str(), mode))
                   throw CLI::ValidationError("--play-mode", "expected EditorSimulate, Offline or Host, not " + name);
               o.playMode = mode;
           },
           "How content is delivered: EditorSimulate, Offline or Host");
    app.add_option("--package-path", o.packagePath, "Content server address of the development start");
    app.add_option("--data-dir", o.dataDir, "Writable data folder (log, settings, content cache)");
    app.add_option("--builtin-dir", o.builtinDir, "Folder of what ships with the player")->check(CLI::ExistingDirectory);
    app.add_option("--content-dir", o.contentDir, "Content-source folder for the editor simulation")
        ->check(CLI::ExistingDirectory);
    app.add_option_function<std::string>(
           "--screen",
           [&o](const std::string& size) {
               int w = 0, h = 0;
               // The fourth conversion is there to catch trailing text: "1920x1080" fills three
               // values, "1920x1080p" fills four and is refused.
               char x = 0, rest = 0;
               if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
                   h <= 0)
                   throw CLI::ValidationError("--screen", "expected WIDTHxHEIGHT, such as 2340x1080, not " + size);
               o.screenWidth = w;
               o.screenHeight = h;
           },
           "Screen size in pixels, WIDTHxHEIGHT (default 1920x1080)");
    app.add_flag("--fixed-step", o.fixedStep, "Advance game time by one frame period per frame, without sleeping");
    app.add_option_function<std::string>(
        "--frames", [&o](const std::string& text) { o.frames = PositiveWholeNumber("--frames", text); },
        "Stop after this many frames");
    app.add_option_function<std::string>(
        "--timeout",
        [&o](const std::string& text) {
            double seconds = 0;
            // from_chars also reads "nan" and "inf". The negated comparison refuses nan, for which
            // seconds <= 0 would be false, and the upper limit refuses inf.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(seconds > 0) ||
                seconds > MaxTimeout)
                throw CLI::ValidationError("--timeout", "expected a number of seconds above 0 and at most 1e6, not " + text);
            o.timeout = seconds;
        },
        "Stop after this many seconds of wall-clock time");
    app.add_flag("--fail-fast", o.failFast, "Stop the run at the first failed check of the input script");
    app.add_option("--report", o.reportFile, "Write a JSON report of the run's checks, end record and errors");
    app.add_option("--junit", o.junitFile, "Write the run's checks as a JUnit XML file");
    app.add_option_function<std::string>(
        "--dump-tree", [&o](const std::string& text) { o.dumpTreeFrame = PositiveWholeNumber("--dump-tree", text); },
        "Write the object tree at the start of this frame to <data-dir>/tree-FRAME.json");
    app.add_option_function<std::string>(
        "--seed", [&o](const std::string& text) { o.seed = WholeNumber("--seed", text); },
        "Seed of the random numbers, to replay a run (default: from the clock, logged)");
    app.add_option("--input", o.inputFile, "File of timed pointer, touch and key actions to play back")
        ->check(CLI::ExistingFile);
    app.add_flag("--touch", o.touch, "Run as a device that takes touches (Input.touchSupported is true)");
    app.add_option("--xapi-out", o.xapiOut, "Write the session's xAPI statements to this file instead of a learning record store");
    app.add_flag("--window", o.window, "Show the canvases in a desktop window, played with its mouse and keyboard");
    app.add_option("--record", o.recordFile, "Write the run's input to FILE.jsonl as an input script that plays it back");
    AddSnapshotOptions(app, o);
    app.add_option("--profile", o.profileFile,
                   "Write the run's figures as JSON: start-up to Main:Start(), frame CPU time, wall and CPU time, peak memory");
    // The session's parameters come from the URL or from the host's message; giving both is a
    // parse error.
    app.get_option("url")->excludes("--message");
}

// Either way of choosing the moment needs --snapshot, through needs(dir). The reverse, a folder
// with no moment chosen, cannot be said that way, as one of two options is enough, so it is
// checked once parsing is complete.
void AddSnapshotOptions(CLI::App& app, PlayerOptions& o)
{
    auto* dir = app.add_option("--snapshot", o.snapshotDir, "Folder for PNG pictures of the canvases");
    app.add_option_function<std::string>(
           "--snapshot-at", [&o](const std::string& text) { o.snapshotFrames = FrameList("--snapshot-at", text); },
           "Take a snapshot after each of these frames, N[,M...] (needs --snapshot)")
        ->needs(dir);
    app.add_flag("--snapshot-on-fail", o.snapshotOnFail,
                 "Take a snapshot when the run ends with a non-zero status or an error was logged (needs --snapshot)")
        ->needs(dir);
    // CLI11 keeps one such callback per app, so setting another on the same app would replace this
    // check.
    app.parse_complete_callback([&o] {
        if (!o.snapshotDir.empty() && o.snapshotFrames.empty() && !o.snapshotOnFail)
            throw CLI::ValidationError("--snapshot", "needs --snapshot-at or --snapshot-on-fail to say when to take one");
    });
}

// Replaces each argument that looks like a launch URL by its masked form wherever the message
// quotes it, for text such as a parse error. argv[0], the program's own name, is skipped.
std::string MaskedArguments(std::string_view message, int argc, const char* const* argv)
{
    std::string masked(message);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only a launch URL carries the session's secrets.
        if (argument.find('?') != std::string_view::npos)
            masked = ReplaceEvery(masked, argument, LaunchUrl::Masked(argument));
    }
    return masked;
}

// Fills in only the folders that are still empty, so a value from the command line wins. Throws
// std::runtime_error when no default can be found.
void ResolveDefaults(PlayerOptions& o, const char* argv0)
{
    if (o.builtinDir.empty()) {
        std::error_code ec;
        // With an error code given, a failed read does not throw, and the path falls back to
        // argv0, taken relative to the current folder.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec)
            exe = std::filesystem::absolute(argv0);
        // For an executable at /opt/player/bin/app this gives /opt/player/bin/builtin. A folder
        // given by option was already checked by CLI::ExistingDirectory, so only the derived one
        // is tested here.
        o.builtinDir = exe.parent_path() / "builtin";
        if (!std::filesystem::is_directory(o.builtinDir))
            throw std::runtime_error("no built-in folder beside the executable (" + o.builtinDir.string() +
                                     "); give one with --builtin-dir");
    }
    // XDG_DATA_HOME comes before HOME, and a variable set to empty text counts as unset. With only
    // HOME=/home/user the folder is /home/user/.local/share/qel-player. It is only named here, not
    // created.
    if (o.dataDir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            o.dataDir = std::filesystem::path(xdg) / "qel-player";
        else if (home && *home)
            o.dataDir = std::filesystem::path(home) / ".local/share/qel-player";
        else
            throw std::runtime_error("no data folder: set HOME or XDG_DATA_HOME, or give --data-dir");
    }
}

} // namespace qel
