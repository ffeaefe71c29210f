// qel-player: runs a training session. See docs/cli.md for the options and the exit status.
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/PlayerOptions.h"
#include "app/PlayerRun.h"
#include "engine/Log.h"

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
