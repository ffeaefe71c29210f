// qel-pack: builds the content packages of a content-source folder into a content server's (or
// the built-in folder's) layout and prints what changed since the build already there; with
// --sign, each package is a signed release. `qel-pack keygen` makes the publisher's key pair,
// `qel-pack check` lists the mistakes of a content-source folder and `qel-pack new` writes a
// minimal case. Exit status 0 on success (check: no findings), 1 when a package does not build
// (check: findings), 2 for a usage error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "config/CaseTemplate.h"
#include "config/ContentCheck.h"
#include "content/ContentPacker.h"
#include "engine/Ed25519.h"

namespace {

// Binary mode hands the key's text on byte for byte; a file that cannot be opened throws, which
// main turns into exit status 1.
std::string ReadKeyFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file + ": the private key cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The private key is created readable by its owner only and never over an existing file.
void WritePrivateKey(const std::string& file, const std::string& pem)
{
    // O_EXCL makes the test for an existing file and the creation one step, and the mode given
    // here holds from the file's first moment, with no later chmod to wait for.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        throw std::runtime_error(file + ": cannot be created (" + std::strerror(errno) + "); an existing key is never replaced");
    // A short write counts as a failure, since no loop resumes it. The descriptor is closed
    // whatever write returned, and an error that only close reports counts too.
    const bool written = ::write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // O_EXCL proved that this call made the file, so removing it loses no earlier key; left
        // behind, the partial file would make the next keygen refuse the name.
        std::filesystem::remove(file);
        throw std::runtime_error(file + ": the private key could not be written");
    }
}

// The private key is stored before anything is printed: a failed write throws, so no public key is
// shown for a private key that was not kept.
int Keygen(const std::string& file)
{
    const std::string pem = qel::engine::Ed25519::GeneratePrivateKeyPem();
    WritePrivateKey(file, pem);
    std::printf("private key: %s (keep it secret; it signs releases)\n", file.c_str());
    std::printf("content_public_key: %s\n", qel::engine::Ed25519::PublicKeyHex(qel::engine::Ed25519::PublicKeyOf(pem)).c_str());
    return 0;
}

// Findings are results, not errors: they go to standard output and give status 1. An exception
// gives 1 as well, but through main's handler, with its message on standard error.
int Check(const std::string& source, const std::optional<qel::BuiltinVersion>& builtin)
{
    const auto findings = qel::ContentCheck::Run(source, builtin);
    for (const auto& finding : findings)
        std::printf("%s\n", finding.Line().c_str());
    if (findings.empty())
        std::printf("%s: no mistakes found\n", source.c_str());
    return findings.empty() ? 0 : 1;
}

int New(const std::string& folder, const std::string& branch)
{
    for (const auto& file : qel::CaseTemplate::Write(folder, branch))
        std::printf("wrote %s/%s\n", folder.c_str(), file.c_str());
    std::printf("play it: qel-player --play-mode EditorSimulate --content-dir %s --branch %s\n", folder.c_str(),
                branch.c_str());
    return 0;
}

} // namespace

// Works in two stages, each with its own handler: parsing and the checks between options end in
// status 2 on an error, the chosen task in status 1. With no subcommand the task is a build.
int main(int argc, char** argv)
{
    CLI::App app{"Builds content packages: version file, manifest and bundles per package"};
    app.require_subcommand(0, 1);
    std::string source;
    std::string output;
    std::string version;
    std::string signingKey;
    std::optional<std::uint64_t> serial;
    std::vector<std::string> packages;
    qel::ScrambleSettings scramble;
    // Held wider than the byte in the settings, so that 300 reaches the range check whole and is
    // refused instead of wrapping to 44.
    unsigned key = scramble.key;
    app.add_option("--source", source, "content-source folder holding packages.json")->check(CLI::ExistingDirectory);
    app.add_option("--output", output, "server or built-in folder to write into");
    app.add_option("--version", version, "version of this build (a plain file name)");
    app.add_option("--package", packages, "package to build (repeatable; default: all)");
    app.add_option("--scramble-offset", scramble.offset, "filler bytes before offset-scrambled bundles")->capture_default_str();
    app.add_option("--scramble-key", key, "byte stream-scrambled bundles are XORed with")->check(CLI::Range(0, 255))->capture_default_str();
    app.add_option("--sign", signingKey, "private key file (from keygen): each package becomes a signed release")
        ->check(CLI::ExistingFile);
    app.add_option("--serial", serial, "the signed releases' serial (default: one more than the last release's)")
        ->check(CLI::PositiveNumber);
    std::string keyFile;
    CLI::App* keygen = app.add_subcommand("keygen", "makes a publisher's Ed25519 key pair for signed releases");
    keygen->add_option("--private-key", keyFile, "file to write the private key to (must not exist)")->required();
    std::string checkSource;
    std::string checkBuiltin;
    std::string checkVersion;
    CLI::App* check = app.add_subcommand("check", "lists the mistakes of a content-source folder, each with its fix");
    // Only options that check does not define itself fall through: in "check --source A
    // --scramble-offset 16" the folder goes to checkSource, the offset to the parent's scramble.
    check->fallthrough(); // the build's scrambling options, given here too, are the parent's
    check->add_option("--source", checkSource, "content-source folder holding packages.json")
        ->required()
        ->check(CLI::ExistingDirectory);
    check->add_option("--builtin", checkBuiltin, "built-in folder whose Packages/ must not hold --version with other content")
        ->check(CLI::ExistingDirectory);
    check->add_option("--version", checkVersion, "the version about to be built (with --builtin)");
    std::string newFolder;
    std::string newBranch;
    CLI::App* create = app.add_subcommand("new", "writes a minimal case that plays into a new or empty folder");
    create->add_option("--branch", newBranch, "the case's branch code (letters, digits, _ and -)")
        ->required()
        ->check([](const std::string& code) {
            // CLI11 takes an empty string from a validator as acceptance and any other text as the
            // error message.
            return qel::CaseTemplate::IsBranchCode(code) ? "" : "use 1 to 32 letters, digits, '_' or '-'";
        });
    create->add_option("folder", newFolder, "folder to write the case into")->required();
    try {
        app.parse(argc, argv);
        // The two tests differ only when exactly one option was given; both or neither passes.
        if (*check && checkBuiltin.empty() != checkVersion.empty())
            throw CLI::ValidationError("--builtin", "--builtin and --version go together");
        if (!*keygen && !*check && !*create) {
            // Checked by hand because required() on the parent's options would demand them for the
            // subcommands too. An option given an empty text counts as missing.
            for (const auto& [value, name] : {std::pair{&source, "--source"}, {&output, "--output"}, {&version, "--version"}})
                if (value->empty())
                    throw CLI::RequiredError(name);
            if (serial && signingKey.empty())
                throw CLI::ValidationError("--serial", "needs --sign");
        }
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help by throwing, with exit code 0, which must stay a success; its
        // various error codes all become 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // The range check bounds the key to 0..255, so the cast loses nothing. It has to come before
    // the tasks, as both check and the build take scramble.
    scramble.key = static_cast<std::uint8_t>(key);
    try {
        if (*keygen)
            return Keygen(keyFile);
        // Testing the folder alone is enough, since parsing refused one option without the other.
        if (*check)
            return Check(checkSource, checkBuiltin.empty() ? std::nullopt
                                                           : std::optional(qel::BuiltinVersion{checkBuiltin, checkVersion, scramble}));
        if (*create)
            return New(newFolder, newBranch);
        // The key is read before packing begins, so an unreadable one stops the run with nothing
        // built. A serial that was not given is passed on as unset, not as a number.
        std::optional<qel::PackSigning> signing;
        if (!signingKey.empty())
            signing = qel::PackSigning{ReadKeyFile(signingKey), serial};
        const auto reports = qel::ContentPacker::Pack(source, output, version, scramble, packages, signing);
        std::fputs(qel::ContentPacker::FormatReport(reports).c_str(), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qel-pack: %s\n", e.what());
        return 1;
    }
}
