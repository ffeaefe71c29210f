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

int RunPack(const std::vector<std::string>& arguments, const fs::path& errFile, const fs::path& outFile = "/dev/null")
{
    std::string command = "'" QEL_BINARY_DIR "/bin/qel-pack'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    command += " >'" + outFile.string() + "' 2>'" + errFile.string() + "'";
    const int raw = std::system(command.c_str());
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
        EXPECT_EQ(RunPack(c.arguments, err), c.status) << ReadText(err);
    }
    // The version file states the SHA-256 of the manifest it names.
    const VersionFile stated = VersionFile::Parse(ReadText(out / "Common" / "Common.version"), "Common.version");
    EXPECT_EQ(stated.version, "1");
    EXPECT_EQ(stated.manifestSha256, Sha256::OfFile(out / "Common" / "Common_1.manifest"));
}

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
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string printed = ReadText(said);
    const auto at = printed.find("content_public_key: ");
    ASSERT_NE(at, std::string::npos) << printed;
    const auto publicKey = engine::Ed25519::ParsePublicKey(printed.substr(at + 20, 64));
    ASSERT_TRUE(publicKey);
    EXPECT_EQ(RunPack({"keygen", "--private-key", key.string()}, err), 1) << "an existing key was replaced";

    const std::vector<std::string> build{"--source", source.string(), "--output", out.string(), "--sign", key.string()};
    const auto withVersion = [&](const char* version, std::vector<std::string> more = {}) {
        auto arguments = build;
        arguments.insert(arguments.end(), {"--version", version});
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const auto record = [&] { return VersionFile::Parse(ReadText(out / "Common" / "Common.version"), "Common.version"); };
    const auto verify = [&] {
        ReleaseCheck::Verify(record(), "version", ReadText(out / "Common" / "Common.version.sig"), "sig", *publicKey, 0);
    };
    ASSERT_EQ(RunPack(withVersion("1"), err), 0) << ReadText(err);
    EXPECT_EQ(record().serial, 1u);
    EXPECT_NO_THROW(verify());
    ASSERT_EQ(RunPack(withVersion("2"), err), 0) << ReadText(err);
    EXPECT_EQ(record().serial, 2u);
    EXPECT_NO_THROW(verify());
    ASSERT_EQ(RunPack(withVersion("3", {"--serial", "10"}), err), 0) << ReadText(err);
    EXPECT_EQ(record().serial, 10u);
    EXPECT_EQ(RunPack(withVersion("4", {"--serial", "10"}), err), 1);
    EXPECT_NE(ReadText(err).find("serial 10 does not grow over the last release's 10"), std::string::npos) << ReadText(err);
    EXPECT_EQ(RunPack({"--source", source.string(), "--output", out.string(), "--version", "5", "--serial", "11"}, err), 2);
    // An unsigned build leaves no signature of an earlier one behind.
    ASSERT_EQ(RunPack({"--source", source.string(), "--output", out.string(), "--version", "6"}, err), 0) << ReadText(err);
    EXPECT_FALSE(fs::exists(out / "Common" / "Common.version.sig"));
    EXPECT_EQ(record().serial, 0u);
}

} // namespace
} // namespace qel::assets
