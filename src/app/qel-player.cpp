// qel-player: runs a training session. See docs/cli.md for the options and the exit status.
#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/PlayerOptions.h"
#include "app/PlayerRun.h"
#include "engine/Log.h"
#include "launch/LaunchMessage.h"

using namespace qel::engine;

namespace {

// At most one byte past a launch message's limit: enough for the message to be refused as too
// long, and a source without end (a pipe, /dev/zero) is not read for ever.
std::string ReadAtMostPastTheLimit(std::istream& in)
{
    std::string text(qel::LaunchMessage::Limits.maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The launch message of --message: the file's text, or standard input for "-".
std::string ReadLaunchMessage(const std::string& source)
{
    if (source == "-")
        return ReadAtMostPastTheLimit(std::cin);
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw CLI::ValidationError("--message", "cannot read the launch message file " + source);
    return ReadAtMostPastTheLimit(in);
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
        return qel::PlayerRun::Play(options, message, argv[0]);
    } catch (const std::exception& e) {
        Log::Error("qel-player: {}", e.what());
        return 1;
    }
}
