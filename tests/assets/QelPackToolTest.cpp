// Runs the built qel-pack executable: its exit statuses and the version file it writes.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/Sha256.h"
#include "assets/VersionFile.h"

namespace qel::assets {
namespace {

using namespace testing;

int RunPack(const std::vector<std::string>& arguments, const fs::path& errFile)
{
    std::string command = "'" QEL_BINARY_DIR "/bin/qel-pack'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    command += " >/dev/null 2>'" + errFile.string() + "'";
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

} // namespace
} // namespace qel::assets
