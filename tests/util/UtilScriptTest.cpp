// The utilities as scripts see them in a real Lua environment: native.Util on real files, kept to
// the data folder for scripts while native callers keep their paths, and a script's patch of a
// Util method answering native callers until it is taken back.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "lua/LuaEnv.h"
#include "lua/LuaError.h"
#include "util/Util.h"
#include "util/UtilExports.h"

namespace fs = std::filesystem;

namespace qel {
namespace {

// Creates the parent folders first, since opening a stream does not. Binary mode keeps the bytes
// as given, and the temporary stream is closed when the statement ends.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Gives a test its own folder on disk, a runtime whose data folder lies inside it, and a Lua
// environment. The order of the members matters: the folder is named, emptied and handed to the
// runtime before the environment starts.
struct UtilScript : testing::Test {
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("qel-utilscript-" + std::to_string(::getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path data = dir / "data";
    // Removes what an earlier run with the same name may have left behind.
    bool cleared = (fs::remove_all(dir), true);
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep, .dataDir = data}};
    // Before the environment, which exports the lists when it is created.
    bool listed = (ListUtilClasses(), true);
    lua::LuaEnv env;

    // The body runs before the members are destroyed, so the files go while the environment and
    // the runtime still exist.
    ~UtilScript() override { fs::remove_all(dir); }

    // Runs a script with `path` and `other` set; the error message, empty when it ran.
    std::string ScriptError(const std::string& code, const fs::path& path, const fs::path& other)
    {
        env.Globals().Set("path", path.string());
        env.Globals().Set("other", other.string());
        // Only Lua errors become a message; another exception type would leave the function and
        // fail the test.
        try {
            env.DoString(code);
            return {};
        } catch (const lua::LuaError& e) {
            return e.Message();
        }
    }
};

TEST_F(UtilScript, ScriptsWriteAndReadFilesAndMeasureDistances)
{
    const std::string file = (data / "notes" / "step.txt").string();
    env.Globals().Set("path", file);
    // The notes folder does not exist yet, so the write has to create it. The distance is that of
    // the sides 3, 4 and 0, which is 5.
    const auto [text, missing, distance] = env.DoString<std::tuple<std::string, bool, float>>(R"(
        native.Util.WriteFileString(path, '  步骤一 done\n')
        return native.Util.ReadFileString(path), native.Util.ReadFileString(path .. '.none') == nil,
               native.Util.Distance(native.Vector3(1, 2, 3), native.Vector3(4, 6, 3)))");
    // Reading drops the byte order mark and the white space at both ends; the raw bytes checked
    // below show that the file itself keeps them.
    EXPECT_EQ(text, "步骤一 done");
    EXPECT_TRUE(missing);
    EXPECT_FLOAT_EQ(distance, 5);
    std::ifstream written(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "\xEF\xBB\xBF  步骤一 done\n");
}

// Every file helper with a path argument, as a script calls it with `path` (and `other` inside).
const char* const fileCalls[] = {
    "native.Util.ReadFileString(path)",
    "native.Util.WriteFileString(path, 'text')",
    "native.Util.SetFileReadOnly(path, true)",
    "native.Util.MakePath(path, true)",
    "native.Util.CopyFile(path, other)",
    "native.Util.CopyFile(other, path)",
    "native.Util.CopyTo(path, other)",
    "native.Util.CopyTo(other, path)",
    "native.Util.CopyDirectory(path, other)",
    "native.Util.CopyDirectory(other, path)",
    "native.Util.DeleteDirectory(path)",
    "native.Util.CopyLogFile(path)",
};

// The path is a function because the folders differ from test to test and are known only once the
// fixture exists.
struct PathCase {
    const char* what;
    // The path from the data folder d and a folder o beside it holding o/secret.txt and the link
    // d/out pointing at o.
    std::function<fs::path(const fs::path& d, const fs::path& o)> path;
    bool inside;
};

// The folder that starts alike would pass a plain comparison of string prefixes. The '..' after
// the link tells resolving from mere text clean-up: as text, d/out/../x becomes d/x and is inside,
// but the link leads to o first, so the real target lies beside the data folder.
const PathCase pathCases[] = {
    {"a file inside", [](const fs::path& d, const fs::path&) { return d / "notes" / "a.txt"; }, true},
    {"the content cache", [](const fs::path& d, const fs::path&) { return d / "Packages" / "Common" / "x"; }, true},
    {"'..' that stays inside", [](const fs::path& d, const fs::path&) { return d / "notes" / ".." / "b.txt"; }, true},
    {"'..' out of the folder", [](const fs::path& d, const fs::path&) { return d / ".." / "outside" / "secret.txt"; }, false},
    {"an absolute path outside", [](const fs::path&, const fs::path& o) { return o / "secret.txt"; }, false},
    {"a folder beside with a name that starts alike",
     [](const fs::path& d, const fs::path&) { return fs::path(d.string() + "-other") / "x"; }, false},
    {"a link inside pointing outside", [](const fs::path& d, const fs::path&) { return d / "out" / "secret.txt"; }, false},
    {"the link itself", [](const fs::path& d, const fs::path&) { return d / "out"; }, false},
    {"'..' after the link", [](const fs::path& d, const fs::path&) { return d / "out" / ".." / "x"; }, false},
    {"a relative path", [](const fs::path&, const fs::path&) { return fs::path("relative.txt"); }, false},
};

// Runs the twelve calls on the ten paths, 120 combinations, and then checks that the folder
// outside was left as it was.
TEST_F(UtilScript, ScriptsReachFilesOnlyInsideTheDataFolderAfterResolvingDotsAndLinks)
{
    const fs::path outside = dir / "outside";
    Write(outside / "secret.txt", "secret");
    Write(data / "output_log.txt", "log");
    fs::create_directory_symlink(outside, data / "out");
    const fs::path other = data / "other";
    for (const PathCase& pathCase : pathCases) {
        for (const char* call : fileCalls) {
            SCOPED_TRACE(std::string(pathCase.what) + ": " + call);
            // Written anew for each combination, because the calls use other both as a source and
            // as a target.
            Write(other / "o.txt", "o");
            const fs::path path = pathCase.path(data, outside);
            const std::string error = ScriptError(call, path, other);
            if (pathCase.inside) {
                // An empty message says only that nothing was raised; what the call did to the
                // files is not checked here.
                EXPECT_EQ(error, "");
            } else {
                // The message has to quote the path as the script gave it, not the resolved one.
                EXPECT_NE(error.find("the path \"" + path.string() + "\""), std::string::npos) << error;
                EXPECT_NE(error.find("is outside the data folder"), std::string::npos) << error;
            }
        }
    }
    // Seven of the paths are outside, so 84 calls were refused by now. The content, the write
    // permission and the single entry in the folder show that none of them took effect before its
    // error.
    std::ifstream secret(outside / "secret.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "secret");
    EXPECT_EQ(fs::status(outside / "secret.txt").permissions() & fs::perms::owner_write, fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

TEST_F(UtilScript, NativeCallersKeepTheirPathsOutsideTheDataFolder)
{
    const fs::path outside = dir / "outside" / "native.txt";
    // The limit applies to calls from scripts, so the same function called from C++ may write
    // beside the data folder.
    Util::WriteFileString(outside.string(), "native");
    EXPECT_EQ(Util::ReadFileString(outside.string()), "native");
    // The count covers the file and the folder that held it.
    EXPECT_EQ(Util::DeleteDirectory((dir / "outside").string()), 2);
}

TEST_F(UtilScript, PatchedMethodRunsTheScriptsBodyForNativeCallers)
{
    env.DoString("native.hotfix(native.Util, 'ReadFileString', function(path) return 'patched ' .. path end)");
    // The native caller gets the script's string although no such file exists, so the native body
    // did not run.
    EXPECT_EQ(Util::ReadFileString("missing.txt"), "patched missing.txt");
    // A script's own call gets the patched answer too; its path lies in the data folder, within
    // what scripts may use.
    EXPECT_EQ(env.DoString<std::string>("return native.Util.ReadFileString('" + (data / "x").string() + "')"),
              "patched " + (data / "x").string());
    env.DoString("native.hotfix(native.Util, 'ReadFileString', nil)");
    // With the patch gone the native body answers again, and a missing file gives an empty
    // optional.
    EXPECT_EQ(Util::ReadFileString("missing.txt"), std::nullopt);
}

} // namespace
} // namespace qel
