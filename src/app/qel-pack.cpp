// qel-pack: builds the content packages of a content-source folder into a content server's (or
// the built-in folder's) layout and prints what changed since the build already there. Exit
// status 0 on success, 1 when a package does not build, 2 for a usage error.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "content/ContentPacker.h"

int main(int argc, char** argv)
{
    CLI::App app{"Builds content packages: version file, manifest and bundles per package"};
    std::string source;
    std::string output;
    std::string version;
    std::vector<std::string> packages;
    qel::ScrambleSettings scramble;
    unsigned key = scramble.key;
    app.add_option("--source", source, "content-source folder holding packages.json")->required()->check(CLI::ExistingDirectory);
    app.add_option("--output", output, "server or built-in folder to write into")->required();
    app.add_option("--version", version, "version of this build (a plain file name)")->required();
    app.add_option("--package", packages, "package to build (repeatable; default: all)");
    app.add_option("--scramble-offset", scramble.offset, "filler bytes before offset-scrambled bundles")->capture_default_str();
    app.add_option("--scramble-key", key, "byte stream-scrambled bundles are XORed with")->check(CLI::Range(0, 255))->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    scramble.key = static_cast<std::uint8_t>(key);
    try {
        const auto reports = qel::ContentPacker::Pack(source, output, version, scramble, packages);
        std::fputs(qel::ContentPacker::FormatReport(reports).c_str(), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qel-pack: %s\n", e.what());
        return 1;
    }
}
