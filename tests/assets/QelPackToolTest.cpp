// Runs the built qel-pack executable: its exit statuses and the version file it writes.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/ReleaseCheck.h"
#include "assets/Sha256.h"
#include "assets/VersionFile.h"
#include "engine/Ed25519.h"

namespace qel::assets {
namespace {

using namespace testing;

// Runs the tool through the shell and returns its exit status, or -1 when it did not exit
// normally, a value that no test expects. Arguments are put in single quotes, so spaces are fine
// but an argument must not itself contain a single quote.
int RunPack(const std::vector<std::string>& arguments, const fs::path& errFile, const fs::path& outFile = "/dev/null")
{
    // QEL_BINARY_DIR must be a string literal from the build, since it is joined to its neighbours
    // at compile time.
    std::string command = "'" QEL_BINARY_DIR "/bin/qel-pack'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    // Both redirections empty their file first, so errFile and outFile hold the output of the
    // latest run only.
    command += " >'" + outFile.string() + "' 2>'" + errFile.string() + "'";
    const int raw = std::system(command.c_str());
    // system() returns a wait status and not the exit status: an exit with 2 usually arrives as
    // 512, so it has to be unpacked before it is compared.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(QelPackToolTest, StatusesAre0Built1Failed2Usage)
{
    TempFolder temp;
    const fs::path source = temp.path / "source";
    WriteText(source / "packages.json", R"({"packages": [{"name": "Common", "bundles": [{"name": "a.bundle", "paths": ["Assets/A"]}]}]})");
    WriteText(source / "Assets/A/a.txt", "a");
    const fs::path out = temp.path / "out";
    const fs::path err = temp.path / "err.txt";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
    };
    // The order matters: the good build comes first, and the others aim at the same output folder.
    // The version file read after the loop must still state version 1, so the failing runs may not
    // have replaced it. An unusable version is a failed build (1), while a missing source folder
    // counts as a wrong command line (2).
    const Case cases[] = {
        {"built", {"--source", source.string(), "--output", out.string(), "--version", "1"}, 0},
        {"unsafe version", {"--source", source.string(), "--output", out.string(), "--version", "../1"}, 1},
        {"missing option", {"--source", source.string(), "--output", out.string()}, 2},
        {"source folder missing", {"--source", (temp.path / "none").string(), "--output", out.string(), "--version", "1"}, 2},
        {"key out of range", {"--source", source.string(), "--output", out.string(), "--version", "1", "--scramble-key", "300"}, 2},
        {"unknown option", {"--source", source.string(), "--output", out.string(), "--version", "1", "--bogus"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ReadText runs only when the comparison fails, by which time the run has written its
        // message.
        EXPECT_EQ(RunPack(c.arguments, err), c.status) << ReadText(err);
    }
    // The version file states the SHA-256 of the manifest it names.
    const VersionFile stated = VersionFile::Parse(ReadText(out / "Common" / "Common.version"), "Common.version");
    EXPECT_EQ(stated.version, "1");
    EXPECT_EQ(stated.manifestSha256, Sha256::OfFile(out / "Common" / "Common_1.manifest"));
}

// Each step builds on the one before: all releases go to one output folder, and the serial of a
// new one is judged by the release already there.
TEST(QelPackToolTest, KeygenAndSignedReleasesWithGrowingSerials)
{
    TempFolder temp;
    const fs::path source = temp.path / "source";
    WriteText(source / "packages.json", R"({"packages": [{"name": "Common", "bundles": [{"name": "a.bundle", "paths": ["Assets/A"]}]}]})");
    WriteText(source / "Assets/A/a.txt", "a");
    const fs::path key = temp.path / "publisher.pem";
    const fs::path out = temp.path / "out";
    const fs::path err = temp.path / "err.txt";
    const fs::path said = temp.path / "out.txt";
    ASSERT_EQ(RunPack({"keygen", "--private-key", key.string()}, err, said), 0) << ReadText(err);
    // The private key must be readable and writable by its owner alone, mode 0600. The mask leaves
    // out bits such as set-user-id, which are not part of the question.
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string printed = ReadText(said);
    const auto at = printed.find("content_public_key: ");
    ASSERT_NE(at, std::string::npos) << printed;
    // The label "content_public_key: " is 20 characters long, and the 64 after it are the 32 bytes
    // of the key in hex.
    const auto publicKey = engine::Ed25519::ParsePublicKey(printed.substr(at + 20, 64));
    ASSERT_TRUE(publicKey);
    // The second keygen must fail and leave the file alone, because the builds below sign with
    // this key and are verified with the public half printed above.
    EXPECT_EQ(RunPack({"keygen", "--private-key", key.string()}, err), 1) << "an existing key was replaced";

    const std::vector<std::string> build{"--source", source.string(), "--output", out.string(), "--sign", key.string()};
    // Copies the common arguments on each call, so that the options of one build do not pile up in
    // the next.
    const auto withVersion = [&](const char* version, std::vector<std::string> more = {}) {
        auto arguments = build;
        arguments.insert(arguments.end(), {"--version", version});
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    // Reads the file anew on each call, so it gives the record of the latest build.
    const auto record = [&] { return VersionFile::Parse(ReadText(out / "Common" / "Common.version"), "Common.version"); };
    const auto verify = [&] {
        // Verify throws when it refuses a release, which is why callers wrap this in
        // EXPECT_NO_THROW.
        ReleaseCheck::Verify(record(), "version", ReadText(out / "Common" / "Common.version.sig"), "sig", *publicKey, 0);
    };
    ASSERT_EQ(RunPack(withVersion("1"), err), 0) << ReadText(err);
    EXPECT_EQ(record().serial, 1u);
    EXPECT_NO_THROW(verify());
    ASSERT_EQ(RunPack(withVersion("2"), err), 0) << ReadText(err);
    // Without --serial a signed build takes the last release's serial plus one: 1 in an empty
    // output folder, then 2.
    EXPECT_EQ(record().serial, 2u);
    EXPECT_NO_THROW(verify());
    // A stated serial may skip ahead, here from 2 to 10, but it has to grow: the same 10 is
    // refused in the next build.
    ASSERT_EQ(RunPack(withVersion("3", {"--serial", "10"}), err), 0) << ReadText(err);
    EXPECT_EQ(record().serial, 10u);
    EXPECT_EQ(RunPack(withVersion("4", {"--serial", "10"}), err), 1);
    EXPECT_NE(ReadText(err).find("serial 10 does not grow over the last release's 10"), std::string::npos) << ReadText(err);
    // 11 would be high enough, but there is no --sign here, and a serial without a signature is a
    // usage error.
    EXPECT_EQ(RunPack({"--source", source.string(), "--output", out.string(), "--version", "5", "--serial", "11"}, err), 2);
    // An unsigned build leaves no signature of an earlier one behind.
    ASSERT_EQ(RunPack({"--source", source.string(), "--output", out.string(), "--version", "6"}, err), 0) << ReadText(err);
    EXPECT_FALSE(fs::exists(out / "Common" / "Common.version.sig"));
    // 0 is the serial of an unsigned release; signed ones start at 1.
    EXPECT_EQ(record().serial, 0u);
}

// new writes a case that check finds clean; a mistake makes check print "<file>: <what> — <fix>"
// and exit 1; a wrong command line is a usage error.
TEST(QelPackToolTest, NewWritesACaseThatCheckPassesAndCheckReportsMistakes)
{
    TempFolder temp;
    const fs::path folder = temp.path / "case";
    const fs::path err = temp.path / "err.txt";
    const fs::path said = temp.path / "out.txt";
    ASSERT_EQ(RunPack({"new", "--branch", "MT0100", folder.string()}, err, said), 0) << ReadText(err);
    EXPECT_EQ(RunPack({"check", "--source", folder.string()}, err, said), 0) << ReadText(said);
    // The whole output is compared, so any extra line from check fails the test as well.
    EXPECT_EQ(ReadText(said), folder.string() + ": no mistakes found\n");
    EXPECT_EQ(RunPack({"new", "--branch", "MT0100", folder.string()}, err), 1) << "a case was written over another";
    EXPECT_NE(ReadText(err).find("is not empty"), std::string::npos) << ReadText(err);

    // The folder name is spelled this way in the case layout that check reads, so it must not be
    // corrected here alone.
    const fs::path main = folder / "Assets/ART/LuaSrcipt/Main.lua";
    // Replaces the file with one that still defines Main and Init, so the missing SetModule is the
    // one mistake left to report.
    WriteText(main, "Main = {}\nfunction Main:Init() end\n");
    EXPECT_EQ(RunPack({"check", "--source", folder.string()}, err, said), 1);
    // Mistakes go to standard output, not to the error file, and the exact match shows that
    // nothing else was reported.
    EXPECT_EQ(ReadText(said), main.string() + ": Main has no function SetModule, which the start-up calls — define "
                                              "function Main:SetModule(...) in Main.lua\n");

    // These are refused as wrong command lines with status 2, unlike status 1 for mistakes found
    // in a case or a target folder that is not empty.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } usage[] = {
        {"check without a source", {"check"}},
        {"check of a folder that does not exist", {"check", "--source", (temp.path / "none").string()}},
        {"a built-in folder without a version", {"check", "--source", folder.string(), "--builtin", temp.path.string()}},
        {"a branch code that names no folder", {"new", "--branch", "../MT", (temp.path / "other").string()}},
        {"new without a folder", {"new", "--branch", "MT0100"}},
    };
    for (const auto& c : usage) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunPack(c.arguments, err), 2) << ReadText(err);
    }
    // The bad branch code must be refused before anything is written, so the target folder may not
    // even exist.
    EXPECT_FALSE(fs::exists(temp.path / "other"));
}

} // namespace
} // namespace qel::assets
